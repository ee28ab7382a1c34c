/*
 * Defines the curve and transition values for animations, both as plain enums and as parts of one
 * options word. Low bits are independent flags, while the curve and the transition are small
 * numbers shifted to bits 16 and 20.
 */
#pragma once

#include <string>

namespace ui {

enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };
enum class AnimationTransition { None = 0, FlipFromLeft = 1, FlipFromRight = 2, CurlUp = 3, CurlDown = 4 };

// UIViewAnimationOptions bits.
using AnimationOptions = unsigned;
namespace animation_option {
inline constexpr AnimationOptions kLayoutSubviews = 1u << 0;
inline constexpr AnimationOptions kAllowUserInteraction = 1u << 1;
inline constexpr AnimationOptions kBeginFromCurrentState = 1u << 2;
inline constexpr AnimationOptions kRepeat = 1u << 3;
inline constexpr AnimationOptions kAutoreverse = 1u << 4;
inline constexpr AnimationOptions kShowHideTransitionViews = 1u << 8;
// A number, not a flag: shifted down by 16 it equals the AnimationCurve value. Zero is ease
// in-out, so options that name no curve mean that one.
inline constexpr AnimationOptions kCurveEaseInOut = 0u << 16;
inline constexpr AnimationOptions kCurveEaseIn = 1u << 16;
inline constexpr AnimationOptions kCurveEaseOut = 2u << 16;
inline constexpr AnimationOptions kCurveLinear = 3u << 16;
inline constexpr AnimationOptions kTransitionNone = 0u << 20;
// Combine at most one of these: left | right gives 3, which reads as curl up. Values 1 to 4 match
// AnimationTransition; 5 to 7 exist only here.
inline constexpr AnimationOptions kTransitionFlipFromLeft = 1u << 20;
inline constexpr AnimationOptions kTransitionFlipFromRight = 2u << 20;
inline constexpr AnimationOptions kTransitionCurlUp = 3u << 20;
inline constexpr AnimationOptions kTransitionCurlDown = 4u << 20;
inline constexpr AnimationOptions kTransitionCrossDissolve = 5u << 20;
inline constexpr AnimationOptions kTransitionFlipFromTop = 6u << 20;
inline constexpr AnimationOptions kTransitionFlipFromBottom = 7u << 20;
}  // namespace animation_option

// "flipFromLeft", "curlUp", "crossDissolve" … for the transition bits of
// options; "" for none.
std::string transitionName(AnimationOptions options);
std::string transitionName(AnimationTransition transition);

}  // namespace ui
