#include "nsf_file.h"

#include <algorithm>
#include <cstring>

#include "nsf_chunks.h"

namespace wavora {

namespace {

constexpr uint8_t kNtscBit = 0x01, kPalBit = 0x02;

uint16_t le16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

int32_t le32(const uint8_t* bytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) |
                                static_cast<uint32_t>(bytes[3]) << 24);
}

// The NUL-terminated strings of a chunk; a last one without its NUL ends
// with the chunk.
std::vector<std::string> strings(const Chunk& chunk)
{
    std::vector<std::string> out;
    const char* at = reinterpret_cast<const char*>(chunk.data);
    const char* end = at + chunk.size;
    while (at < end) {
        const char* nul = std::find(at, end, '\0');
        out.emplace_back(at, nul);
        at = nul == end ? end : nul + 1;
    }
    return out;
}

// A header text field: up to 32 bytes, up to its first NUL. Empty and "<?>"
// are the format's "unknown".
std::optional<std::string> headerText(const uint8_t* field)
{
    const char* text = reinterpret_cast<const char*>(field);
    std::string value(text, std::find(text, text + 32, '\0'));
    if (value.empty() || value == "<?>") return std::nullopt;
    return value;
}

// The chunks that say how to play the file: NSFe files carry them, NSF2
// metadata must not (its header holds the same).
bool playChunk(std::string_view id) { return id == "INFO" || id == "DATA" || id == "BANK" || id == "NSF2"; }

// A VRC7 chunk is honoured only as it asks for the VRC7 itself with its own
// instruments; another chip or instrument set cannot be played.
bool vrc7ChunkPlayable(const std::vector<Chunk>& chunks)
{
    const Chunk* vrc7 = findChunk(chunks, "VRC7");
    return !vrc7 || (vrc7->size == 1 && vrc7->data[0] == 0);
}

// The chunks both formats share, laid onto the file.
bool applyMetadata(const std::vector<Chunk>& chunks, NsfFile& file)
{
    NsfHeader& header = file.header;
    if (!vrc7ChunkPlayable(chunks)) return false;
    if (const Chunk* rate = findChunk(chunks, "RATE")) {
        if (rate->size < 2) return false;
        header.ntscMicroseconds = le16(rate->data);
        if (rate->size >= 4) header.palMicroseconds = le16(rate->data + 2);
    }
    if (const Chunk* regn = findChunk(chunks, "regn"); regn && regn->size >= 1) {
        // The preferred region when it is supported, else NTSC, else PAL;
        // a tune for the Dendy alone plays at the PAL rate.
        const uint8_t supported = regn->data[0];
        const int preferred = regn->size >= 2 ? regn->data[1] : -1;
        const bool pal = preferred == 1 && (supported & kPalBit)    ? true
                         : preferred == 0 && (supported & kNtscBit) ? false
                                                                    : !(supported & kNtscBit);
        header.regionFlags = pal ? 1 : 0;
    }
    if (const Chunk* auth = findChunk(chunks, "auth")) {
        const std::vector<std::string> texts = strings(*auth);
        std::optional<std::string>* fields[] = {&file.title, &file.artist, &file.copyright, &file.ripper};
        for (size_t i = 0; i < texts.size() && i < 4; ++i) *fields[i] = texts[i];
    }
    if (const Chunk* text = findChunk(chunks, "text")) {
        const std::vector<std::string> texts = strings(*text);
        if (!texts.empty()) file.text = texts[0];
    }

    std::vector<TrackInfo>& tracks = file.tracks;
    tracks.assign(header.songCount, TrackInfo{});
    const auto perTrack = [&](std::string_view id, auto apply) {
        if (const Chunk* chunk = findChunk(chunks, id)) {
            const std::vector<std::string> texts = strings(*chunk);
            for (size_t i = 0; i < texts.size() && i < tracks.size(); ++i) apply(tracks[i], texts[i]);
        }
    };
    perTrack("tlbl", [](TrackInfo& track, const std::string& text) { track.title = text; });
    perTrack("taut", [](TrackInfo& track, const std::string& text) { track.author = text; });
    const auto times = [&](std::string_view id, int32_t TrackInfo::*field) {
        if (const Chunk* chunk = findChunk(chunks, id))
            for (size_t i = 0; i < chunk->size / 4 && i < tracks.size(); ++i)
                tracks[i].*field = std::max(le32(chunk->data + 4 * i), -1);  // every negative value is unknown
    };
    times("time", &TrackInfo::lengthMs);
    times("fade", &TrackInfo::fadeMs);
    if (const Chunk* effects = findChunk(chunks, "psfx"))
        for (uint32_t i = 0; i < effects->size; ++i)
            if (effects->data[i] < tracks.size()) tracks[effects->data[i]].soundEffect = true;
    if (const Chunk* list = findChunk(chunks, "plst"))
        for (uint32_t i = 0; i < list->size; ++i)
            if (list->data[i] < tracks.size()) file.playlist.push_back(list->data[i]);
    if (const Chunk* mixe = findChunk(chunks, "mixe"))
        for (uint32_t at = 0; at + 3 <= mixe->size; at += 3)
            file.mix.push_back({mixe->data[at], static_cast<int16_t>(le16(mixe->data + at + 1))});
    return true;
}

std::optional<NsfFile> readNsf(const uint8_t* image, uint32_t length)
{
    const std::optional<NsfHeader> header = readNsfHeader(image, length);
    if (!header) return std::nullopt;
    NsfFile file{};
    file.header = *header;
    file.program = image + NsfHeader::kSize;
    file.programSize = length - NsfHeader::kSize;
    file.title = headerText(image + 0x0E);
    file.artist = headerText(image + 0x2E);
    file.copyright = headerText(image + 0x4E);
    file.tracks.assign(header->songCount, TrackInfo{});

    const uint32_t programLength = header->programLength;
    const bool mandatory = header->nsf2Flags & NsfHeader::MandatoryMetadata;
    std::optional<std::vector<Chunk>> chunks;
    if (programLength > 0 && programLength <= file.programSize)
        chunks = readChunkList(file.program + programLength, file.programSize - programLength, false);
    if (chunks && std::none_of(chunks->begin(), chunks->end(), [](const Chunk& c) { return playChunk(c.id); })) {
        NsfFile withMetadata = file;
        if (applyMetadata(*chunks, withMetadata)) {
            withMetadata.programSize = programLength;
            return withMetadata;
        }
    }
    // Metadata that cannot be used: a file that needs it cannot play; a
    // version 2 program still ends at its stated length, while a version 1
    // file keeps every byte after the header as its program, as it always has.
    if (mandatory) return std::nullopt;
    if (header->version >= 2 && programLength > 0 && programLength <= file.programSize)
        file.programSize = programLength;
    return file;
}

std::optional<NsfFile> readNsfe(const uint8_t* image, uint32_t length)
{
    const std::optional<std::vector<Chunk>> chunks = readChunkList(image + 4, length - 4, true);
    if (!chunks) return std::nullopt;
    const auto firstOf = [&](std::string_view id) {
        return std::find_if(chunks->begin(), chunks->end(), [&](const Chunk& c) { return c.id == id; });
    };
    const auto info = firstOf("INFO"), data = firstOf("DATA");
    if (info == chunks->end() || data == chunks->end() || data < info || info->size < 9) return std::nullopt;

    NsfFile file{};
    file.nsfe = true;
    NsfHeader& header = file.header;
    header.version = 1;
    header.loadAddress = le16(info->data);
    header.initAddress = le16(info->data + 2);
    header.playAddress = le16(info->data + 4);
    header.regionFlags = info->data[6];
    header.expansion = info->data[7];
    header.songCount = info->data[8];
    header.startSong = static_cast<uint8_t>((info->size >= 10 ? info->data[9] : 0) + 1);
    if (const Chunk* bank = findChunk(*chunks, "BANK")) {
        header.bankChunk = true;
        std::copy(bank->data, bank->data + std::min<uint32_t>(bank->size, 8), header.banks.begin());
    }
    if (const Chunk* flags = findChunk(*chunks, "NSF2")) {
        if (flags->size < 1) return std::nullopt;
        header.version = 2;
        header.nsf2Flags = flags->data[0];
    }
    file.program = data->data;
    file.programSize = data->size;
    if (!applyMetadata(*chunks, file)) return std::nullopt;
    return file;
}

}  // namespace

std::optional<NsfFile> readNsfFile(const uint8_t* image, uint32_t length)
{
    if (image == nullptr || length < 4) return std::nullopt;
    if (std::memcmp(image, "NSFE", 4) == 0) return readNsfe(image, length);
    return readNsf(image, length);
}

}  // namespace wavora
