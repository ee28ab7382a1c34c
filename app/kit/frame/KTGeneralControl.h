#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class TextField;
class TextFieldDelegate;
class TextView;
class TextViewDelegate;
class View;
}  // namespace ui

// Builds the plain controls screens are made of in one call, with the house
// defaults: a clear background and "Helvetica Neue" at the given size.
// Each call returns a new control that the caller owns; alignments are the
// platform's codes (0 left, 1 centre, 2 right). Main thread.
class KTGeneralControl {
public:
    static constexpr std::string_view kFontName = "Helvetica Neue";

    static std::shared_ptr<ui::Label> createLabel(const ui::Rect& frame, double font, long textAligment,
                                                  const ui::Color& labelColor);
    // No image when the name is empty or names nothing (coloured lines).
    static std::shared_ptr<ui::ImageView> createImageView(const ui::Rect& frame, std::string_view image);
    static std::shared_ptr<ui::TextField> createTextFieldView(const ui::Rect& frame,
                                                              std::weak_ptr<ui::TextFieldDelegate> delegate,
                                                              long textAligment, double font,
                                                              const ui::Color& textColor, long tag);
    // A custom button; an absent name or title leaves that slot empty.
    static std::shared_ptr<ui::Button> createButton(const ui::Rect& frame, double font,
                                                    const ui::Color& buttonTitleColor,
                                                    std::optional<std::string> imageStr,
                                                    std::optional<std::string> backImage,
                                                    std::optional<std::string> title);
    static std::shared_ptr<ui::View> createView(const ui::Rect& frame);
    static std::shared_ptr<ui::TextView> createTextView(const ui::Rect& frame, double font,
                                                        const ui::Color& textColor,
                                                        std::weak_ptr<ui::TextViewDelegate> delegate,
                                                        long textAligment);
    // Plain and grouped tables, clear and without separator lines.
    static std::shared_ptr<ui::TableView> createTableView(const ui::Rect& frame,
                                                          std::weak_ptr<ui::TableViewDataSource> dataSource,
                                                          std::weak_ptr<ui::TableViewDelegate> delegate);
    static std::shared_ptr<ui::TableView> createGroupTableView(const ui::Rect& frame,
                                                               std::weak_ptr<ui::TableViewDataSource> dataSource,
                                                               std::weak_ptr<ui::TableViewDelegate> delegate);

    // The size the text takes in the system font of that size, word-wrapped
    // within the width (the third argument is always a width) and no height
    // limit: callers size multi-line labels by its height.
    static ui::Size returnLabelFactualSize(int font, std::string_view contentStr, int widthOrHeight);
};
