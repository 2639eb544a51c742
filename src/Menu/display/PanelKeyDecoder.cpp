#include "Menu/display/PanelKeyDecoder.h"

#include <utility>

Key MapKey(int number)
{
    constexpr Key kKeys[kPanelKeyCount] = {
        Key::Source1, Key::Source2, Key::Source3, Key::Source4, Key::Source5, Key::Source6, Key::Source7, Key::Source8,
        Key::Source9, Key::Select,  Key::Escape,  Key::Logo,    Key::Freeze,  Key::Pip1,    Key::Pip2,    Key::Take};
    return number >= 0 && number < kPanelKeyCount ? kKeys[number] : Key::None;
}

void PanelKeyDecoder::BeginRead()
{
    m_notes = {};
}

void PanelKeyDecoder::Press(Key key)
{
    if (key == Key::None || HasChord())
        return;

    m_code = key;
    if (const int source = SourceOf(key)) {
        m_held.anySource = true;
        m_held.source1 |= key == Key::Source1;
        m_lastSource = source;
        if (m_held.escape && m_held.source1)
            m_code = Key::ExecutiveChord;
        else if (m_held.pip1 || m_held.pip2)
            m_code = WithSource(m_held.pip1 ? Key::Pip1Source : Key::Pip2Source, source);
    } else if (key == Key::Escape) {
        m_held.escape = true;
        if (m_held.select || m_held.source1)
            m_code = m_held.select ? Key::LockoutChord : Key::ExecutiveChord;
    } else if (key == Key::Select) {
        m_held.select = true;
        if (m_held.escape)
            m_code = Key::LockoutChord;
    } else if (key == Key::Freeze) {
        m_held.freeze = true;
        if (m_held.pip1 || m_held.pip2)
            m_code = m_held.pip1 ? Key::Pip1Freeze : Key::Pip2Freeze;
    } else if (key == Key::Pip1) {
        m_held.pip1 = m_notes.pip1 = true;
    } else if (key == Key::Pip2) {
        m_held.pip2 = m_notes.pip2 = true;
    }

    const bool isPip = key == Key::Pip1 || key == Key::Pip2;
    m_notes.otherKey = !isPip && key != Key::Take;
    m_ready |= !isPip;
}

void PanelKeyDecoder::Release(Key key)
{
    const std::optional<Key> code = ReleaseCode(key);
    if (!code)
        return;

    if (HasChord()) {
        OweIfTimedRelease(*code);
    } else {
        m_code = *code;
        m_ready = true;
    }
}

std::optional<Key> PanelKeyDecoder::EndPoll()
{
    const Key code = std::exchange(m_code, Key::None);
    return std::exchange(m_ready, false) ? std::optional(code) : std::nullopt;
}

void PanelKeyDecoder::AbandonPoll()
{
    if (const std::optional<Key> code = EndPoll())
        OweIfTimedRelease(*code);
}

std::optional<Key> PanelKeyDecoder::TakeOwedRelease()
{
    if (m_owedReleases.empty())
        return std::nullopt;
    const Key code = m_owedReleases.back();
    m_owedReleases.pop_back();
    return code;
}

std::optional<Key> PanelKeyDecoder::ReleaseCode(Key key)
{
    if (const int source = SourceOf(key)) {
        m_held.anySource = false;
        m_held.source1 &= key != Key::Source1;
        m_lastSource = source;
        if (m_held.escape)
            return Key::ExecutiveChordReleased;
        if (m_held.pip1 || m_held.pip2)
            return WithSource(m_held.pip1 ? Key::Pip1SourceReleased : Key::Pip2SourceReleased, source);
    } else if (key == Key::Escape) {
        m_held.escape = false;
        if (m_held.select || m_held.source1)
            return m_held.select ? Key::LockoutChordReleased : Key::ExecutiveChordReleased;
    } else if (key == Key::Select) {
        m_held.select = false;
        if (m_held.escape)
            return Key::LockoutChordReleased;
    } else if (key == Key::Freeze) {
        m_held.freeze = false;
        if (m_held.pip1 || m_held.pip2)
            return m_held.pip1 ? Key::Pip1FreezeReleased : Key::Pip2FreezeReleased;
    } else if (key == Key::Pip1) {
        m_held.pip1 = false;
        return PipReleaseCode(key, Key::Pip1SourceReleased, Key::Pip1FreezeReleased, m_notes.pip1);
    } else if (key == Key::Pip2) {
        m_held.pip2 = false;
        return PipReleaseCode(key, Key::Pip2SourceReleased, Key::Pip2FreezeReleased, m_notes.pip2);
    }
    return std::nullopt;
}

std::optional<Key> PanelKeyDecoder::PipReleaseCode(Key pip, Key sourceChord, Key freezeChord, bool pressNoted) const
{
    if (m_held.anySource)
        return WithSource(sourceChord, m_lastSource);
    if (m_held.freeze)
        return freezeChord;
    if (pressNoted && !m_notes.otherKey)
        return pip;
    return std::nullopt;
}

bool PanelKeyDecoder::HasChord() const
{
    const Key code = WithoutSource(m_code);
    return (code >= Key::LockoutChord && code <= Key::ExecutiveChordReleased) ||
           (code >= Key::Pip1Source && code <= Key::Pip2SourceReleased) ||
           (code >= Key::Pip1Freeze && code <= Key::Pip2FreezeReleased);
}

void PanelKeyDecoder::OweIfTimedRelease(Key code)
{
    if (code == Key::LockoutChordReleased || code == Key::ExecutiveChordReleased)
        m_owedReleases.push_back(code);
}
