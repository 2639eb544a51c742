#pragma once

/// Fills the whole frame store with a pattern and reads it back, with a progress bar on the front panel. The logos are
/// gone afterwards. Needs the command lock. 0 or eERR_FAILED.
int fs_test();
