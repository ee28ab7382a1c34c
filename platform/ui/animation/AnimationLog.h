#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace ui {

class View;
class Layer;

// Every animation started, in order, for tests to assert on: view animation
// blocks and begin/commit pairs, view transitions and layer animations.
// Kept until cleared (the test fixture clears it).
struct AnimationRecord {
    enum class Source { ViewBlock, ViewCommit, ViewTransition, LayerAnimation, Transaction };
    Source source = Source::ViewBlock;
    std::string name;      // beginAnimations: name, or the layer animation's key
    double duration = 0;
    double delay = 0;
    unsigned options = 0;  // block options / curve
    std::string transition;  // view transition ("curlUp", "flipFromLeft", "crossDissolve" …) or layer type
    std::string subtype;
    std::string keyPath;
    std::weak_ptr<View> view;  // the view a transition or layer animation is on
    std::weak_ptr<Layer> layer;
    base::Date started;
};

class AnimationLog {
public:
    static AnimationLog& shared();
    const std::vector<AnimationRecord>& records() const { return records_; }
    void add(AnimationRecord record) { records_.push_back(std::move(record)); }
    void clear() { records_.clear(); }
    // Records of one source, in order.
    std::vector<AnimationRecord> recordsOf(AnimationRecord::Source source) const;

private:
    std::vector<AnimationRecord> records_;
};

}  // namespace ui
