#pragma once

// Marks what the simulated library exports. On Windows the export list is a .def file written by
// the build (platform/CMakeLists.txt); elsewhere everything else is hidden, so the library exports
// exactly the entry points of the release family it stands in for.
#if defined(_WIN32)
#define COURIER_SIM_EXPORT extern "C"
#else
#define COURIER_SIM_EXPORT extern "C" __attribute__((visibility("default")))
#endif
