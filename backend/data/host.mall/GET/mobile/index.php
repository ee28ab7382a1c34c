<html><head><title>来此购</title></head><body>
<h1>来此购</h1><p>本地好货，送货上门。</p>
<p>宁波汤圆 一袋 ¥18.00 <a href="/mobile/flow.php?goods=1">购买</a></p>
<p>奉化水蜜桃 一箱 ¥88.00 <a href="/mobile/flow.php?goods=7">购买</a></p>
<a href="/action.php?data=%7B%22action%22%3A%22login%22%2C%22params%22%3A%7B%22apiurl%22%3A%22http%3A%2F%2Fmall.quvimarsk.test%2Fmobile%2Fuser.php%3Fact%3Dapp_login%22%2C%22url%22%3A%22http%3A%2F%2Fmall.quvimarsk.test%2Fmobile%2Findex.php%22%7D%7D">登录</a> <a href="/mobile/goods.php?id=7">商品</a> <a href="/action.php?data=%7B%22action%22%3A%22close%22%2C%22params%22%3A%7B%7D%7D">关闭</a>
</body></html>
