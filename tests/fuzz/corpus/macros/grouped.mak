DIG ROOM
		SELECT
	End of group
		CURSOR_UP
		CURSOR_DOWN
	End of group
End of macro
