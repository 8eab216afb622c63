// Write-fault injection for the engine's tests.
//
// Every write the engine makes to a table, memo or index file goes through one function
// (file_io.cpp), which counts writes process-wide; renames and the catalog's own file
// writes count through Step(). A test arms a fault: after `writes`
// more writes succeed, the next one fails as chosen. The counter is plain process state
// for tests and fuzzing; production code never arms it.
#ifndef CATALOG_XBASE_IO_FAULTS_H
#define CATALOG_XBASE_IO_FAULTS_H

namespace xbfaults {

enum class Kind {
    kNone,
    kFullDisk,    // the write fails with ENOSPC, nothing written
    kShortWrite,  // half of the bytes are written, then ENOSPC
    kKill,        // the process ends at once (_exit) before writing: a kill between writes
    kSigKill,     // the process is killed with SIGKILL before writing
};

// Arms a fault after `writes` more successful writes (0 = the very next write).
void Arm(Kind kind, long writes);
// Disarms; returns the number of writes made since the last Arm or Disarm.
long Disarm();

// A step that is no write of the engine's file layer but that a kill or a failure may
// land before (a rename, a removal, a block of a file written by the catalog): it counts
// as one write. False when the armed fault fails it (the caller then does not take the
// step and reports ENOSPC); a kill fault ends the process here.
bool Step();

}  // namespace xbfaults

#endif  // CATALOG_XBASE_IO_FAULTS_H
