broken
		NOT_A_KEY
	x	SELECT
	2	
	2000000000	SELECT
		SELECT
	End of group
End of macro
