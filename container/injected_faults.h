#pragma once
// Switches that make steps of writing a movie fail on purpose, so that tests
// can reach every failure path. All off by default; the programs never set
// them.

#include <cstdint>

namespace senki {

struct InjectedFaults {
    bool createFile = false;        // creating the movie file
    bool createStream = false;      // creating its video stream
    bool setFormat = false;         // setting the stream's format
    std::int64_t failWriteAt = -1;  // writing the sample at this position
    bool finishFile = false;        // writing the indexes and headers when the file is finished
};

}  // namespace senki
