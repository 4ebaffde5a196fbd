#pragma once

// The gallery's pictures, registered by name: a two-image arrow glyph (normal and disabled),
// a four-image "pin" glyph and a logo.
void RegisterGalleryPictures();

inline constexpr const char* kArrowGlyph = "GALLERY_ARROW";
inline constexpr const char* kPinGlyph = "GALLERY_PIN";
inline constexpr const char* kLogo = "GALLERY_LOGO";
