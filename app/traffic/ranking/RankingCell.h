#pragma once

// A row of the reporters' ranking, 50 points high: the place, the round
// avatar, the reporter's name and "<count>条". Places 1 to 3 colour their
// texts orange, purple and blue.

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

class RankingCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 50;

    // `entry`: "nick" (a text), "traffic_count" (a number or a text) and "avatar";
    // `place` counts from 1.
    static std::shared_ptr<RankingCell> create(const base::Value& entry, long place);
    std::string className() const override { return "RankingCell"; }

    // "%@条" of the count, whatever form it came in.
    static std::string countText(const base::Value& entry);

    const std::shared_ptr<ui::Label>& rankNum() const { return rankNum_; }
    const std::shared_ptr<ui::Label>& nameL() const { return nameL_; }
    const std::shared_ptr<ui::Label>& countNum() const { return countNum_; }
    const std::shared_ptr<sdk::RemoteImageView>& headIMG() const { return headIMG_; }

protected:
    RankingCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "RankingCell") {}

private:
    void build(const base::Value& entry, long place);

    std::shared_ptr<ui::Label> rankNum_;
    std::shared_ptr<ui::Label> nameL_;
    std::shared_ptr<ui::Label> countNum_;
    std::shared_ptr<sdk::RemoteImageView> headIMG_;
};
