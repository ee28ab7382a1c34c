/*
 * Builds the HTML of one fixed article and flat-coloured pictures to go with it, so that the
 * benches including it measure the same input. The article names its pictures by relative
 * addresses, which resolve against kBase; a bench stores the pictures in the image cache under the
 * resolved addresses before it lays the page out. The unnamed namespace gives each including
 * source file its own copy.
 */
#pragma once

// The web benches' article: a two-screen page (heading, source line,
// paragraphs of Chinese text, two pictures with captions, a table, a list
// and a style sheet) and its pictures.

#include <string>

#include "platform/ui/image/Image.h"

namespace {

const std::string kBase = "http://bench.quvimarsk.test/article.html";

std::string article() {
    const std::string paragraph =
        "<p>今天上午，地铁新线正式开通运营。新线全长二十四公里，共设车站十八座，连接城市东部新区与老城中心，"
        "沿线市民出行将更加方便。运营公司表示，开通初期高峰时段行车间隔为五分钟，平峰时段为八分钟，"
        "并将根据客流情况逐步加密班次。</p>";
    std::string html =
        "<html><head><title>地铁新线今日开通</title><style>"
        "body{margin:0;padding:12px;color:#333;font-size:16px;line-height:1.6}"
        "h1{font-size:21px;margin:0 0 6px;color:#111}.src{color:#999;font-size:12px;margin:0 0 10px}"
        "figure{margin:10px 0;text-align:center}figcaption{font-size:12px;color:#666}"
        "table{border-collapse:collapse;width:100%}td{border:1px solid #ddd;padding:4px}"
        "a{color:#0066cc}.note{background:#f5f5f5;border-radius:4px;padding:8px}"
        "</style></head><body><h1>地铁新线今日开通 全线十八座车站同步投用</h1>"
        "<p class=src>2026-12-15 09:30 来源：城市新闻网</p>";
    html += paragraph + paragraph;
    html += "<figure><img src=one.png width=296 height=166><figcaption>新线列车驶入车站</figcaption></figure>";
    html += paragraph + paragraph;
    html += "<table><tr><td>首班车</td><td>6:00</td></tr><tr><td>末班车</td><td>22:30</td></tr>"
            "<tr><td>票价</td><td>2 元起</td></tr></table>";
    html += "<figure><img src=two.png width=296 height=166><figcaption>市民乘坐新线出行</figcaption></figure>";
    html += paragraph;
    html += "<ul><li>换乘站内免费换乘</li><li>支持乘车码和交通卡</li></ul>"
            "<p class=note>更多信息请见 <a href=more.html>运营公告</a>。</p></body></html>";
    return html;
}

// The 592 × 332 pixels at scale 2 make 296 × 166 points, the width and height the article's img
// tags ask for.
ui::ImagePtr picture(int r, int g, int b) {
    return ui::Image::filled(592, 332, ui::Color::rgb255(r, g, b), 2);
}

}  // namespace
