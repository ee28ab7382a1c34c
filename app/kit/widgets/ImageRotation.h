#pragma once

#include "platform/ui/image/Image.h"

// imageRotatedByDegrees: a copy of the image turned by the angle (positive
// turns clockwise on screen) about its centre, on a canvas of the source's
// pixel size at scale 1: corners turned outside are cut off, and a quarter
// turn of a non-square image keeps only what fits the source's size. The
// transit map turns its route-node images with it. (The image extension
// exists under two names, Rotate and InternalMethod, with one body: this.)
ui::ImagePtr imageRotatedByDegrees(const ui::Image& image, double degrees);
