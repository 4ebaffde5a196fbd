#pragma once

// Toolkit-private: an icon of a picture and of the same picture drawn finer, which a worker
// thread may still be drawing. Qt asks an icon for its pixels only when a window is made, so
// the drawing goes on beside the program's start until the first window shows.
#include <QIcon>
#include <QImage>

#include <future>
#include <optional>

QIcon PictureIcon(const QImage& picture, std::shared_future<std::optional<QImage>> finer,
                  const QSize& finerSize);
