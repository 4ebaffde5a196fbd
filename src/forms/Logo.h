#pragma once

#include "system/String.h"

// The program's logo, 136 x 136 pixels in 16 colours, shown by the splash, wait and About
// windows. It is drawn here in code, for any screen's resolution, and registered once as a
// named picture.
inline constexpr const char* kLogoResourceName = "VELLUMAR_LOGO";
inline constexpr int kLogoSize = 136;

// Registers the logo under kLogoResourceName unless that is done already; answers the name.
String LogoResource();
