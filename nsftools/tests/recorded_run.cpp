#include "recorded_run.h"

std::string recordedProgram(const std::string& program)
{
    return std::string(NSFTOOLS_RECORDED_DIR) + "/" + program + "_recorded";
}

std::string nsfFile(int startSong, size_t size, char mark)
{
    // The start song is the byte at offset 7, so a size below 8 would cut it off.
    std::string nsf = "NESM\x1A\x01\x05" + std::string(1, static_cast<char>(startSong));
    nsf.resize(size, mark);
    return nsf;
}

std::string expectedWav(uint32_t rate, uint32_t samples)
{
    // The RIFF size leaves out its own first 8 bytes: 46 - 8 = 38, plus 2 per sample.
    std::string wav = "RIFF" + kit::le32(2 * samples + 38) + "WAVEfmt " + kit::le32(18) + kit::le16(1) + kit::le16(1) +
                      kit::le32(rate) + kit::le32(2 * rate) + kit::le16(2) + kit::le16(16) + kit::le16(0) + "data" +
                      kit::le32(2 * samples);
    wav.reserve(wav.size() + 2 * samples);
    for (uint32_t k = 0; k < samples; ++k) wav += kit::le16(k & 0xFFFF);
    return wav;
}

std::string renderCalls(const std::string& kind, uint32_t samples)
{
    // (count, repeats) in call order, as the stand-in folds them.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    const auto add = [&runs](uint32_t count) {
        if (!runs.empty() && runs.back().first == count)
            ++runs.back().second;
        else
            runs.emplace_back(count, 1);
    };
    // Strictly greater, so 4096 samples give 2048 twice and no empty call at the end; the last
    // call folds into the run when it is full.
    for (; samples > 2048; samples -= 2048) add(2048);
    add(samples);
    std::string calls;
    for (const auto& [count, repeats] : runs) {
        calls += "Render " + kind + " " + std::to_string(count);
        calls += repeats > 1 ? " x" + std::to_string(repeats) + "\n" : "\n";
    }
    return calls;
}

std::string playCalls(const std::string& open, int32_t songNo, int32_t rate, const std::string& kind, uint32_t samples,
                      const std::string& afterRender)
{
    return open + "\nSetSongNo " + std::to_string(songNo) + "\nSetFrequency " + std::to_string(rate) + "\nReset\n" +
           renderCalls(kind, samples) + afterRender + "Terminate, image unchanged\n";
}

kit::Case recordedCase(std::string name, std::vector<std::string> args, kit::Files files, std::string err,
                       kit::Files written, std::vector<std::string> env)
{
    kit::Case c;
    c.name = std::move(name);
    c.run.args = std::move(args);
    c.run.files = std::move(files);
    c.run.env = std::move(env);
    c.run.env.push_back("TUNEBOX_CALLS=calls.txt");
    c.expect.err = std::move(err);
    c.expect.written = std::move(written);
    return c;
}

// The header's extern declaration is what lets other files link to this const.
const std::string finished = "Finished. 00:00\n";
