#pragma once

// Free system resources in percent (0..100), in the three pools the old platform reported.
// On Linux:
// - gfsrGDIResources: the system's available memory (MemAvailable of MemTotal), which pictures,
//   fonts and window buffers draw on;
// - gfsrUserResources: the program's unused file handles (open descriptors of the soft limit),
//   which windows, timers and files draw on;
// - gfsrSystemResources: the lower of the two, as on the old platform.
// A figure the system will not give reads as 100 (nothing known to be used up).
enum TFreeResource
{
    gfsrSystemResources = 0,
    gfsrGDIResources = 1,
    gfsrUserResources = 2
};

int GetFreeSystemResources(TFreeResource pool);
