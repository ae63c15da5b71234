#include "text/compiled_patterns.h"

#include <map>
#include <mutex>
#include <utility>

namespace velluno {

namespace {

// Far more than the program's own patterns, so that they are always kept,
// and few enough that patterns made up on the fly cannot pile up.
constexpr std::size_t kKeptPatterns = 64;

using CompileContextPtr = std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)>;

CompiledPattern compile(const std::string& pattern, std::uint32_t options) {
    const CompileContextPtr context(pcre2_compile_context_create(nullptr),
                                    &pcre2_compile_context_free);
    if (!context) {
        return nullptr;
    }
    // Only a line feed ends a line, so the dot still matches a carriage return.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     options, &error, &error_offset, context.get());
    if (code == nullptr) {
        return nullptr;
    }
    // Where JIT is missing this fails and matching stays with the interpreter.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return CompiledPattern(code, &pcre2_code_free);
}

class PatternStore final {
public:
    CompiledPattern find_or_compile(const std::string& pattern, std::uint32_t options) {
        Key key{pattern, options};
        {
            const std::scoped_lock lock(m_mutex);
            if (const auto kept = m_patterns.find(key); kept != m_patterns.end()) {
                return kept->second;
            }
        }
        // Compiling takes longer than everything else here; other threads
        // need not wait for it. Two threads compiling one pattern at once
        // keep the first result.
        CompiledPattern compiled = compile(pattern, options);
        const std::scoped_lock lock(m_mutex);
        if (m_patterns.size() >= kKeptPatterns) {
            return compiled;
        }
        return m_patterns.try_emplace(std::move(key), std::move(compiled)).first->second;
    }

private:
    using Key = std::pair<std::string, std::uint32_t>;

    std::mutex m_mutex;
    std::map<Key, CompiledPattern, std::less<>> m_patterns;
};

} // namespace

CompiledPattern compiled_pattern(const std::string& utf8_pattern, std::uint32_t options) {
    static PatternStore store;
    return store.find_or_compile(utf8_pattern, options);
}

} // namespace velluno
