/*
 * Holds a fixed table of instruments and answers two questions from it: which entry bears a given
 * name, and which names exist.
 */
#include "platform/audio/Instruments.h"

#include <array>

namespace plimble {

namespace {

// Each row gives name, program, drum key, wave and decay; a pitched row has -1 as its drum key,
// the snare -1 as its program. The size must equal the number of rows: a larger one would add
// entries with empty names, which an empty name would then match.
constexpr std::array<Instrument, 24> kInstruments{{
    {"piano", 0, -1, Waveform::Triangle, 0.6f},
    {"celesta", 8, -1, Waveform::Sine, 0.4f},
    {"glockenspiel", 9, -1, Waveform::Sine, 0.3f},
    {"music box", 10, -1, Waveform::Triangle, 0.3f},
    {"vibraphone", 11, -1, Waveform::Sine, 0.6f},
    {"marimba", 12, -1, Waveform::Triangle, 0.2f},
    {"xylophone", 13, -1, Waveform::Triangle, 0.15f},
    {"accordion", 21, -1, Waveform::Square, 0},
    {"nylon guitar", 24, -1, Waveform::Triangle, 0.4f},
    {"acoustic bass", 32, -1, Waveform::Triangle, 0.5f},
    {"fiddle", 40, -1, Waveform::Sawtooth, 0},
    {"pizzicato", 45, -1, Waveform::Triangle, 0.2f},
    {"harp", 46, -1, Waveform::Triangle, 0.5f},
    {"strings", 48, -1, Waveform::Sawtooth, 0},
    {"trumpet", 56, -1, Waveform::Sawtooth, 0},
    {"tuba", 58, -1, Waveform::Triangle, 0},
    {"oboe", 68, -1, Waveform::Square, 0},
    {"bassoon", 70, -1, Waveform::Square, 0},
    {"clarinet", 71, -1, Waveform::Square, 0},
    {"piccolo", 72, -1, Waveform::Sine, 0},
    {"flute", 73, -1, Waveform::Sine, 0},
    {"recorder", 74, -1, Waveform::Sine, 0},
    {"banjo", 105, -1, Waveform::Triangle, 0.3f},
    {"snare", -1, 38, Waveform::Noise, 0.05f},
}};

}  // namespace

// Compares names exactly, case included, so "Piano" finds nothing.
std::optional<Instrument> FindInstrument(std::string_view name) {
    for (const Instrument& instrument : kInstruments)
        if (instrument.name == name) return instrument;
    return std::nullopt;
}

// Lists the names in table order.
std::string InstrumentNames() {
    std::string names;
    for (const Instrument& instrument : kInstruments) {
        if (!names.empty()) names += ", ";
        names += instrument.name;
    }
    return names;
}

}  // namespace plimble
