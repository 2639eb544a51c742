#pragma once

// The hardware's self-tests. They need the command lock.

class File;

/// Writes a device's line to the file and to standard output.
void WriteResult(File& file, const char* name, const char* result);

// The groups. Each writes a PASS, FAIL or N/A line for every device, and returns eERR_FAILED when any failed.
int TestSystemClocks(File& file);
int TestI2C(File& file);
int TestSPI(File& file);
int TestDDR(File& file); ///< overwrites the logos in the frame store

// The single tests: negative on failure.
int TestClockGenerator();
int TestDecoderI2C();
int TestADCI2C();
int TestHDCPI2C(File& file);
int TestFrontPanelI2C();
int TestFrontPanelSPI();
int TestVirtexLX25FPGASPI();
int TestSpartanS250FPGASPI();
int TestSpartanS200FPGASPI();
int TestVirtexLX15FPGASPI();
int TestHDCPSPI();
int TestVXPSPI();
int TestMezzVXPSPI();
int TestGS2961SPI();
int TestGS2962SPI();
