#pragma once

#include "Menu/display/Keys.h"

#include <optional>
#include <vector>

/// The code of one of the panel's keys by its number; Key::None outside 0 to 15.
Key MapKey(int number);

/// Turns the panel's presses and releases into key codes and chords.
///
/// A key gives its code on the press, except that PIP 1 and PIP 2 give theirs on the release, and only if they were not
/// part of a chord. The events that wait in the controller at one time make up a poll, which gives at most one code:
/// that of its first chord, else that of its last key. So keys typed during a long operation are not replayed.
class PanelKeyDecoder {
public:
    /// Forgets the PIP keys' presses: once another code has been delivered, their release is no key of its own.
    void BeginRead();

    void Press(Key key);
    void Release(Key key);

    /// The controller has no further event. Returns the poll's code, if it has one.
    std::optional<Key> EndPoll();

    /// The poll has broken off, and its code is lost.
    void AbandonPoll();

    /// The end of a timed chord that no poll could deliver. Without it the menu would take a tap for a held chord.
    std::optional<Key> TakeOwedRelease();

private:
    /// Notes the release and returns the code that it gives.
    std::optional<Key> ReleaseCode(Key key);
    std::optional<Key> PipReleaseCode(Key pip, Key sourceChord, Key freezeChord, bool pressNoted) const;
    bool HasChord() const;
    void OweIfTimedRelease(Key code);

    struct Held {
        bool escape = false;
        bool select = false;
        bool source1 = false;
        bool anySource = false;
        bool freeze = false;
        bool pip1 = false;
        bool pip2 = false;
    } m_held;
    int m_lastSource = 0;

    /// What has been pressed since BeginRead().
    struct Notes {
        bool pip1 = false;
        bool pip2 = false;
        bool otherKey = false; ///< the last press was a key that forms chords with the PIP keys or with ESC
    } m_notes;

    Key m_code = Key::None; ///< of this poll so far
    bool m_ready = false;
    std::vector<Key> m_owedReleases;
};
