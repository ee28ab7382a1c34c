#pragma once

// What the camera stand-in sees: a sample scene the barcode reader shows as
// its camera picture and scans as its frames, so that a person in the
// desktop window can scan a code as with a phone held over a printed one.
// The application names the text of the code (a link it can open); with no
// text the camera sees nothing and its picture is black.

#include <string>

#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/image/Image.h"

namespace media {

// The text whose QR code the sample scene shows; empty for none. Main thread.
void setCameraSceneText(std::string text);
const std::string& cameraSceneText();

// The scene, `size` points at `scale` pixels a point: a grey desk under a
// lamp's light with a white card on it holding the QR code of `text`
// (libqrencode, 8-bit mode), the card centred a little above the middle
// where a reader's viewfinder is. Nothing when the text cannot be encoded.
ui::ImagePtr drawCameraScene(ui::Size size, double scale, const std::string& text);

}  // namespace media
