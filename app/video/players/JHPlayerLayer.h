#pragma once

// The embedded player's picture: a view whose layer draws what its player
// plays, scaled by its fill mode (one of the layer's video gravities). Put
// in a view, it turns black and pins its edges to that view's.

#include <memory>
#include <string>

#include "platform/media/AVPlayer.h"

class JHPlayerLayer : public media::PlayerLayerView {
public:
    static std::shared_ptr<JHPlayerLayer> create();
    std::string className() const override { return "JHPlayerLayer"; }

    // The player whose picture is drawn; held weakly, as the layer holds it.
    std::shared_ptr<media::Player> player() const { return media::PlayerLayerView::player(); }
    void setPlayer(const std::shared_ptr<media::Player>& player) { media::PlayerLayerView::setPlayer(player); }
    void setVideoFillMode(const std::string& gravity) { setVideoGravity(gravity); }

    void didMoveToSuperview() override;

protected:
    JHPlayerLayer() = default;
};
