CRLF
		SELECT

	End of group
	CURSOR_RIGHT
End of macro