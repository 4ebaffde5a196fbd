/*
 * GoogleTest picks up these PrintTo overloads by argument type, so a failed comparison shows
 * quoted text, colour channels without alpha, or a rectangle's corners.
 */
#pragma once

// Readable failure output for the program's value types.
#include "toolkit/Geometry.h"

#include <QColor>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QColor& c, std::ostream* out)
{
    *out << "rgb(" << c.red() << "," << c.green() << "," << c.blue() << ")";
}
inline void PrintTo(const TRect& r, std::ostream* out)
{
    *out << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
}
