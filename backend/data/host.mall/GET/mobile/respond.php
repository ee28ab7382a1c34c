<html><head><title>支付结果</title></head><body><h1>支付结果</h1><p>订单的支付结果请在“我的订单”中查看。</p>
<p><a href="/mobile/index.php">返回来此购</a> <a href="/action.php?data=%7B%22action%22%3A%22close%22%2C%22params%22%3A%7B%7D%7D">关闭</a></p>
</body></html>
