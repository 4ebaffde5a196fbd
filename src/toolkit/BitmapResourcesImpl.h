#pragma once

// Toolkit-private: the registered pictures as Qt images.
#include "system/String.h"

#include <QImage>

#include <optional>

std::optional<QImage> FindBitmapResource(const String& name);
