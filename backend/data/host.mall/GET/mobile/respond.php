<html><head><title>支付结果</title></head><body><p>正在查询订单状态…</p></body></html>
