#pragma once

/** Where the song stands at a block's first sample while the host's transport plays, and how
    far it moves with each sample at the present tempo, both in quarter notes: a tremolo locked
    to the beat derives its LFO's phase from them.
*/
struct SongPosition
{
    double quarterNotes = 0.0;
    double quarterNotesPerSample = 0.0;

    /** The position numSamples samples on. */
    [[nodiscard]] constexpr SongPosition advancedBy (double numSamples) const noexcept
    {
        return { quarterNotes + numSamples * quarterNotesPerSample, quarterNotesPerSample };
    }
};
