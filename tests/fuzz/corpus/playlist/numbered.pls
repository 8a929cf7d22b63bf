[playlist]
NumberOfEntries=2
File2=http://radio.example/backup
Title1=Radio
file1=http://radio.example/main
Version=2
