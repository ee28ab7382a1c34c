<html><head><title>游戏中心</title></head><body><p>精选小游戏，点开即玩。</p>
<a href="qvgame://poker-http%3A%2F%2Fapps.store.test%2Fpoker">斗地主</a> <a href="/webapp/iosgame/rank.php">排行榜</a></body></html>
