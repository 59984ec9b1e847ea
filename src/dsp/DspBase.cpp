/*
 * Default bodies for the DSP root: plain accessors, and life-cycle hooks that do nothing until a
 * derived class overrides them.
 */
#include "dsp/DspBase.h"

DspBase::DspBase() noexcept { objectName = "DspBase"; }

void DspBase::setSampleRate (float hz) noexcept { sampleRate = hz; }

float DspBase::getSampleRate() const noexcept { return sampleRate; }

const char* DspBase::getObjectName() const noexcept { return objectName != nullptr ? objectName : ""; }

void DspBase::resetAll() noexcept
{
    clearState();
    initParameters();
}

void DspBase::clearState() noexcept {}

void DspBase::initParameters() noexcept {}

void DspBase::update() noexcept {}
