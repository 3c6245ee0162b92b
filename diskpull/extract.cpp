#include "extract.h"

#include "disk_image.h"
#include "file_time.h"
#include "host_name.h"
#include "report.h"

#include <cstdio>

namespace {

constexpr unsigned padUnit = 256;
const unsigned char zeros[padUnit] = {};
// The host file's stream buffer: most files go out with a single write.
char outputBuffer[64 * 1024];

// Asks whether an existing host file may be replaced and waits for one of
// "YyNn"; every other byte is passed over. Input that ends (or fails) before
// an answer declines, so a closed input never makes the program wait.
bool confirmReplace(const std::string& host) {
    std::printf("%s: replace `%s'? ", invocationName, host.c_str());
    std::fflush(stdout);
    for (int c; (c = std::getchar()) != EOF;) {
        if (c == 'Y' || c == 'y') return true;
        if (c == 'N' || c == 'n') return false;
    }
    return false;
}

bool exists(const std::string& host) {
    FILE* file = std::fopen(host.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

void extractEntry(const de& entry, const std::string& folder) {
    const std::string host = folder + safeHostName(plainHostName(entry));
    if (exists(host) && !confirmReplace(host)) return;
    std::printf("%.8s.%.3s ==> %s\n", reinterpret_cast<const char*>(entry.name),
                reinterpret_cast<const char*>(entry.ext), host.c_str());

    FILE* out = std::fopen(host.c_str(), "wb");
    if (!out) {
        reportSystemError(host.c_str());
        return;
    }
    std::setvbuf(out, outputBuffer, _IOFBF, sizeof outputBuffer);
    if (copyChain(entry.cluster, entry.size, out) != 0)
        std::printf("%s: diskimage corrupt, %s truncated.\n", invocationName, host.c_str());
    // The tail follows the size the entry claims, not what the chain gave.
    std::fwrite(zeros, 1, (padUnit - entry.size % padUnit) % padUnit, out);
    // A write that failed on the way counts as a failed close.
    const bool writeFailed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || writeFailed) reportSystemError(host.c_str());
    setFileTime(host.c_str(), entry.time, entry.date);
}
