#include "app/video/players/JHPlayerLayer.h"

std::shared_ptr<JHPlayerLayer> JHPlayerLayer::create() { return adopt(new JHPlayerLayer()); }
