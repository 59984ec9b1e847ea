#pragma once

/** What the host-facing parameters and the preset manager need of the plug-in: the nine
    values of the active channel, by index.

    The plug-in's processor implements it. A write is stored in the active channel of the
    current program and in the values the audio thread reads, raises the bank's change flags,
    and a write of tremoloType restarts the type change; it may come from any thread.
*/
class ParameterHost
{
public:
    virtual ~ParameterHost() = default;

    virtual float getParameter (int index) = 0;

    /** A write from the host (automation, a generic editor): the host knows of it already. */
    virtual void setParameter (int index, float value) = 0;

    /** A change made inside the plug-in (editor, preset, A/B, program): stored like a host
        write, then the host is told, so that it can record it. */
    virtual void setParameterNotifyingHost (int index, float value) = 0;
};
