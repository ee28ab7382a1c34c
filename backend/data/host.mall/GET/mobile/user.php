<html><head><title>我的来此购</title></head><body><p>已登录</p></body></html>
