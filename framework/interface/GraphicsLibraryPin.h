#pragma once

namespace kalvo
{
/** Once per process: keeps the system's graphics libraries loaded until the process ends, so that they are
    not unloaded while renderers made from them may still be alive. Later calls do nothing; returns true
    for the call that did the work. Failures are ignored and never retried. */
bool pinGraphicsLibrariesOnce();

/** True once pinGraphicsLibrariesOnce ran in this process. */
bool graphicsLibrariesArePinned();
}
