<html><head><title>商品详情</title></head><body><p>奉化水蜜桃 一箱 ¥88.00</p></body></html>
