#pragma once

// Toolkit-private: the real message box behind the message seam, built apart from showing it
// so its look can be checked without a person to answer it.
#include "toolkit/MessageSeam.h"

#include <QMessageBox>

#include <memory>

// The box for a request: its text, title, icon and buttons in order, the default among them,
// each button with the glyph of its kind. The answer of a clicked button is its ID* value.
std::unique_ptr<QMessageBox> BuildMessageBox(const TMessageRequest& request, QWidget* parent);
