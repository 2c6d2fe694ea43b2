
		ÿÿ¯ÿroup
End pSCREEN ouf
End of macro
