/*
 * Names waveform codes and sequences, and resets a record to its empty state. A code minus one
 * splits into a waveform index (remainder by 40) and a scale index (quotient by 40), which pick
 * the name and the scale suffix from two tables. Title lines are copied into local buffers and cut
 * at the field's end before formatting, so a record from outside without its NUL never leads a
 * reader past the field.
 */
#include "Plugins/Cardioplan/EcgAutoRecord.h"

#include <cstdio>
#include <cstring>

// Entry i is the waveform of index i in ecgWaveCode, so code i + 1 + 40 x scale names it.
const char *const EcgWaveformNames[EcgWaveformCount] = {
    "DC Pulse, 4 seconds",
    "Square Wave, 2Hz",
    "Triangle Wave, 2Hz",
    "Havertriangle Pulse, 10 msec, 60BPM",
    "Havertriangle Pulse, 25 msec, 60BPM",
    "Havertriangle Pulse, 40 msec, 60BPM",
    "Havertriangle Pulse, 100 msec, 60BPM",
    "Havertriangle Pulse, 200 msec, 60BPM",
    "Sine Wave, 0.5 Hz",
    "Sine Wave, 10 Hz",
    "Sine Wave, 20 Hz",
    "Sine Wave, 40 Hz",
    "Sine Wave, 50 Hz",
    "Sine Wave, 60 Hz",
    "Sine Wave, 70 Hz",
    "Sine Wave, 100 Hz",
    "ECG, 30 BPM",
    "ECG, 60 BPM",
    "ECG, 90 BPM",
    "ECG, 120 BPM",
    "ECG, 150 BPM",
    "ECG, 180 BPM",
    "ECG, 240 BPM",
    "ECG, 300 BPM",
    "Second Degree A-V Block (blk II)",
    "Premature Atrial Contraction (PAC)",
    "Right Bundle Branch Block (RBBB)",
    "Premature Ventricular Contraction (PVC)",
    "R-on-T PVC (RonT)",
    "Multifocal PVC (mfPVC)",
    "Run of 5 PVC (Run5)",
    "Bigeminy (BGEM)",
    "Atrial Fibrillation (AFIB)",
    "Asystole (ASYS)",
    "Supraventricular Tachycardia (SVT)",
    "Polymorphic VTach @ 140BPM (PVT140)",
    "Monomorphic VTach @ 160BPM (MVT160)",
    "Ventricular Fibrillation (VFIB)",
    "Missed Beat at 80BPM (MB80)",
    "Missed Beat at 120BPM (MB120)",
};

// Differs from EcgWaveformNames only by a blank before "BPM" in some entries.
const char *const EcgWaveformListNames[EcgWaveformCount] = {
    "DC Pulse, 4 seconds",
    "Square Wave, 2Hz",
    "Triangle Wave, 2Hz",
    "Havertriangle Pulse, 10 msec, 60 BPM",
    "Havertriangle Pulse, 25 msec, 60 BPM",
    "Havertriangle Pulse, 40 msec, 60 BPM",
    "Havertriangle Pulse, 100 msec, 60 BPM",
    "Havertriangle Pulse, 200 msec, 60 BPM",
    "Sine Wave, 0.5 Hz",
    "Sine Wave, 10 Hz",
    "Sine Wave, 20 Hz",
    "Sine Wave, 40 Hz",
    "Sine Wave, 50 Hz",
    "Sine Wave, 60 Hz",
    "Sine Wave, 70 Hz",
    "Sine Wave, 100 Hz",
    "ECG, 30 BPM",
    "ECG, 60 BPM",
    "ECG, 90 BPM",
    "ECG, 120 BPM",
    "ECG, 150 BPM",
    "ECG, 180 BPM",
    "ECG, 240 BPM",
    "ECG, 300 BPM",
    "Second Degree A-V Block (blk II)",
    "Premature Atrial Contraction (PAC)",
    "Right Bundle Branch Block (RBBB)",
    "Premature Ventricular Contraction (PVC)",
    "R-on-T PVC (RonT)",
    "Multifocal PVC (mfPVC)",
    "Run of 5 PVC (Run5)",
    "Bigeminy (BGEM)",
    "Atrial Fibrillation (AFIB)",
    "Asystole (ASYS)",
    "Supraventricular Tachycardia (SVT)",
    "Polymorphic VTach @ 140 BPM (PVT140)",
    "Monomorphic VTach @ 160 BPM (MVT160)",
    "Ventricular Fibrillation (VFIB)",
    "Missed Beat at 80 BPM (MB80)",
    "Missed Beat at 120 BPM (MB120)",
};

namespace {

// Indexed by the scale index of ecgWaveCode: 0, 1, 2.
const char *const ScaleSuffixes[EcgScaleCount] = {" - x 1.0", " - x 2.0", " - x 0.5"};

// A title line: its first 18 characters, up to a NUL, without the blanks at its end.
void titleLine(const char *field, char (&line)[EcgTitleSize])
{
    // All 19 bytes are copied and byte 18 is then forced to NUL, so strlen stops inside the buffer
    // even when the field has no NUL.
    std::memcpy(line, field, EcgTitleSize);
    line[EcgTitleLength] = 0;
    // Trailing blanks are cleared back to front; "(unused)" followed by 10 blanks becomes
    // "(unused)".
    for (std::size_t n = std::strlen(line); n > 0 && line[n - 1] == ' '; --n)
        line[n - 1] = 0;
}

} // namespace

int ECGwaveName(char *buffer, unsigned size, std::uint16_t code)
{
    if (!buffer || size < 2)
        return 1;
    // The two marks are named before the range test, which would otherwise reject them with 9.
    if (code == EcgEndOfList) {
        std::snprintf(buffer, size, "%s", "Unused");
        return 0;
    }
    if (code == EcgFiller) {
        std::snprintf(buffer, size, "%s", "Unused - 0xFFFF");
        return 0;
    }
    // Nothing is written for a code without a name, so the buffer keeps what it held.
    if (!isEcgWaveCode(code))
        return 9;
    // Example: code 58 gives c = 57, waveform 57 % 40 = 17 ("ECG, 60 BPM") and scale 57 / 40 = 1,
    // so "ECG, 60 BPM - x 2.0"; snprintf cuts the text at size - 1.
    const int c = code - 1;
    std::snprintf(buffer, size, "%s%s", EcgWaveformNames[c % EcgWaveformCount], ScaleSuffixes[c / EcgWaveformCount]);
    return 0;
}

int ECGstepName(char *buffer, unsigned length, std::uint16_t code, int kind)
{
    if (!buffer || length == 0)
        return 1;
    // The kind is checked before the code, so a wrong kind returns 7 even for a code that has no
    // name.
    if (kind != EcgWaveStepKind)
        return 7;
    // A length of 1 passes the check above and is refused by ECGwaveName with 1.
    return ECGwaveName(buffer, length, code);
}

int getEcgAutoTitle(const _ECG_AUTO *record, char *buffer, unsigned length)
{
    if (!record || !buffer || length < 2)
        return 1;
    char line1[EcgTitleSize];
    char line2[EcgTitleSize];
    titleLine(record->title1, line1);
    titleLine(record->title2, line2);
    std::memset(buffer, 0, length);
    std::snprintf(buffer, length, "%s - %s", line1, line2);
    return 0;
}

int setEcgAutoDefault(_ECG_AUTO *record)
{
    if (!record)
        return 1;
    // The 0xFF fill makes every wave slot 0xFFFF; the title bytes are overwritten next.
    std::memset(record, 0xFF, sizeof *record);
    // The literal is 18 characters, and exactly 18 are copied, so the NUL is set on its own.
    std::memcpy(record->title1, "(unused)          ", EcgTitleLength);
    record->title1[EcgTitleLength] = 0;
    std::memset(record->title2, ' ', EcgTitleLength);
    record->title2[EcgTitleLength] = 0;
    // The end mark in slot 0 makes the step list empty: ecgsteps::count returns 0.
    record->waveCodes[0] = EcgEndOfList;
    return 0;
}
