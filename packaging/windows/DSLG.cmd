@echo off
rem Starts DSLG in a console of 80 columns and 25 rows, in the current directory (the
rem shop's data directory: the Start menu entry starts there).
mode con: cols=80 lines=25
"%~dp0DSLG.exe" %*
