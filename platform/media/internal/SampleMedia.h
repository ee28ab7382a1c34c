#pragma once

// What the stand-in's photo library and camera hold. A phone comes with
// pictures in its library; the stand-in ships a few in the bundle:
// "SamplePhotos/" (PNG and JPEG files, by name) and "SampleVideos/" (MP4
// files, each with a poster picture of the same name). Pictures the
// application saved to the album (PhotoAlbum) follow the samples.

#include <string>
#include <vector>

#include "platform/ui/image/Image.h"

namespace media::internal {

struct LibraryItem {
    std::string path;        // the picture, or the movie file
    std::string posterPath;  // movies: the picture shown for it
    bool isVideo = false;
    double seconds = 0;      // movies: the length from the movie header
};

inline constexpr const char* kSamplePhotosFolder = "SamplePhotos";
inline constexpr const char* kSampleVideosFolder = "SampleVideos";

// The sample photos, then the album's saved pictures.
std::vector<LibraryItem> libraryPhotos();
// The sample videos that have a readable movie header.
std::vector<LibraryItem> sampleVideos();
// What the camera's viewfinder shows and its shutter takes: the first
// sample photo, else a plain grey picture.
ui::ImagePtr viewfinderPicture();

}  // namespace media::internal
