#pragma once

// The image picker's own screens (see ImagePickerController.h): the library
// grid and the camera. Each finds its picker as its navigation controller.

#include <memory>

#include "platform/ui/controllers/ViewController.h"

namespace media::internal {

// Names a person (and a test) finds the screens' controls by.
inline constexpr const char* kLibraryGridName = "pickerGrid";
inline constexpr const char* kLibraryItemName = "pickerItem";  // each picture of the grid
inline constexpr const char* kLibraryEmptyName = "pickerEmpty";
inline constexpr const char* kLibraryEmptyText = "没有照片或视频";
inline constexpr const char* kCancelTitle = "取消";
inline constexpr const char* kViewfinderName = "cameraViewfinder";
inline constexpr const char* kShutterName = "cameraShutter";
inline constexpr const char* kCameraCancelName = "cameraCancel";

std::shared_ptr<ui::ViewController> makeLibraryScreen();
std::shared_ptr<ui::ViewController> makeCameraScreen();

}  // namespace media::internal
