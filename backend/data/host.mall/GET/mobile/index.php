<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>来此购</title><link rel="stylesheet" href="/mobile/style.css"></head><body>
<div class="top"><h1>来此购</h1><span class="user"><a href="/action.php?data=%7B%22action%22%3A%22login%22%2C%22params%22%3A%7B%22apiurl%22%3A%22http%3A%2F%2Fmall.quvimarsk.test%2Fmobile%2Fuser.php%3Fact%3Dapp_login%22%2C%22url%22%3A%22http%3A%2F%2Fmall.quvimarsk.test%2Fmobile%2Findex.php%22%7D%7D">登录</a></span></div>
<img class="banner" src="/mobile/images/banner.jpg" width="320" height="90" alt="来此购">
<p class="slogan">本地好货，送货上门。</p>
<div class="card"><img src="/mobile/images/tangyuan.jpg" width="120" height="90" alt="宁波汤圆">
<div class="info"><p class="name">宁波汤圆 一袋 ¥18.00</p><p class="desc">黑芝麻猪油馅，500 克</p><p class="price">¥18.00 <s>¥22.00</s></p>
<span class="btn"><a href="/mobile/flow.php?goods=1">购买</a></span></div></div>
<div class="card"><a href="/mobile/goods.php?id=7"><img src="/mobile/images/peach.jpg" width="120" height="90" alt="奉化水蜜桃"></a>
<div class="info"><p class="name">奉化水蜜桃 一箱 ¥88.00</p><p class="desc">当季鲜果，一箱十二个</p><p class="price">¥88.00</p>
<span class="btn"><a href="/mobile/flow.php?goods=7">购买</a></span> <span class="btn"><a href="/mobile/goods.php?id=7">商品</a></span></div></div>
<div class="bar"><a href="/action.php?data=%7B%22action%22%3A%22close%22%2C%22params%22%3A%7B%7D%7D">关闭</a></div>
</body></html>
