/*
 * Builds the parameter list group by group, with literal entries for the amp, cabinet and effect
 * controls between calls that let the pedal, microphone and expansion code add their own. The
 * order of the calls is the order of the parameters, so a group inserted anywhere but at the end
 * shifts the index of every parameter after it.
 */
#include "core/ParameterLayout.h"

#include "core/cabinet/CabMicResponse.h"
#include "core/parameters/BoardParameters.h"
#include "core/parameters/ExpansionParameters.h"
#include "core/parameters/ParameterFactory.h"
#include "core/parameters/ParameterText.h"
#include "dsp/board/PedalBoard.h"

juce::AudioProcessorValueTreeState::ParameterLayout kavamp::createParameterLayout()
{
    using namespace kavamp::params;
    const auto decibels = [] (float low, float high) { return juce::NormalisableRange<float> (low, high, 0.01f); };
    const auto amount = juce::NormalisableRange<float> (0.0f, 1.0f, 0.0001f);

    // The skew is an exponent on the travelled share of the range: for Pre, 0 dB lies at 24/36 =
    // 0.667 of it, and 0.667 to the power 1.71 is 0.5.
    juce::AudioProcessorValueTreeState::ParameterLayout layout (
        makeFloat ("input", "Input", decibels (-24.0f, 24.0f), 0.0f),
        // The skew puts 0 dB at mid-travel.
        makeFloat ("pre", "Pre", { -24.0f, 12.0f, 0.01f, 1.7095115f }, 0.0f),
        makeSwitch ("gatebypass", "Gate Bypass", false), makeFloat ("gate", "Gate", decibels (-100.0f, 0.0f), -66.6f),
        makeSwitch ("stereo", "Stereo", false), makeSwitch ("pedalbypass", "Pedal Bypass", false),
        makeSwitch ("fxbypass", "FX Bypass", false), makeSwitch ("ampbypass", "Amp Bypass", false),
        makeSwitch ("ampBank", "Channel", false), makeFloat ("eq_low", "Low", decibels (-12.0f, 12.0f), 0.0f),
        makeFloat ("eq_mid", "Mid", decibels (-12.0f, 12.0f), 0.0f),
        makeFloat ("eq_high", "High", decibels (-12.0f, 12.0f), 0.0f), makeFloat ("tight", "Tight", amount, 0.0f),
        makeFloat ("tame", "Tame", amount, 0.0f), makeFloat ("presence", "Presence", decibels (-12.0f, 12.0f), 0.0f),
        makeFloat ("depth", "Depth", amount, 0.5f), makeFloat ("output", "Output", decibels (-24.0f, 24.0f), 0.0f),
        makeFloat ("ampProfile", "Gain", { 1.0f, 9.0f, 0.001f }, 6.0f), makeInt ("irChoice", "IR Choice", 1, 4, 1),
        makeSwitch ("irenable", "IR Enable", true), makeSwitch ("bypass", "Bypass", false),
        makeSwitch ("ampBoost", "Boost", false));

    grisal::dsp::addBoardParameters (layout);

    layout.add (makeInt ("transpose", "Transpose", -12, 12, 0, zorvamp::semitoneAttributes()),
                makeSwitch ("transposeon", "Transpose On", false),
                makeInt ("pedalSlots", "Pedal Slots", 0, 624, grisal::dsp::PedalBoard::kDefaultSlotsCode));

    grisal::dsp::addPelkPedalParameters (layout);
    grisal::dsp::addSwoleParameters (layout);

    // A skew of 0.3 gives the low frequencies most of the travel: mid-travel is about 117 Hz for
    // the high pass and about 2885 Hz for the low pass. The defaults sit at the outer ends, 20 Hz
    // and 20 kHz.
    layout.add (makeSwitch ("fxStereo", "Stereo FX", true), makeSwitch ("fxEchoStereo", "Echo Stereo", true),
                makeSwitch ("fxChamberStereo", "Chamber Stereo", true), makeSwitch ("fx1Sync", "Echo Sync", false),
                makeSwitch ("fx1PingPong", "Echo Ping Pong", true), makeKnob ("fx2Shimmer", "Shimmer Amount", 0.0f),
                makeKnob ("fx1Width", "Delay Width", 1.0f),
                makeFloat ("eqHighPass", "EQ High Pass", { 20.0f, 1000.0f, 0.1f, 0.3f }, 20.0f),
                makeFloat ("eqLowPass", "EQ Low Pass", { 1000.0f, 20000.0f, 0.1f, 0.3f }, 20000.0f));

    zorvamp::CabMicResponse::addParameters (layout);
    zorvamp::CabMicResponse::addPhaseParameters (layout);
    zorvamp::ExpansionParameters::add (layout);

    layout.add (makeSwitch ("zivIrodOn", "Ziv Irod On", false));
    // The order of this array is the order in which the three knobs join the list, right after
    // their switch.
    for (const auto& [id, name] :
         { std::pair { "zivIrodGain", "Ziv Irod Gain" }, std::pair { "zivIrodTreble", "Ziv Irod Treble" },
           std::pair { "zivIrodOutput", "Ziv Irod Output" } })
        layout.add (makeKnob (id, name, 0.5f));

    zorvamp::CabMicResponse::addEnableParameter (layout);
    grisal::dsp::zorvPedals::appendParameters (layout);

    return layout;
}
