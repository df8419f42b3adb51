# Mutants of the tools (tools/check, tools/survey, tools/files): sourced by
# scripts/mutate.sh, which defines m and eq.

# ---- Tools: trovelyn-check (tools/check). Each tools mutant rebuilds and runs
# only the tools' own programs and tests (see testsOf below).
m chk-main-bare-name check tools/check/main.cpp \
  '  if (name.find_first_of("/\\") != std::string::npos) return name;' '  return name;' \
  'a bare file name is looked up in the Windows folder and reads as defaults'
m chk-main-two-files-status check tools/check/main.cpp \
  $'    std::fputs(kUsage, stdout);\n    return kExitUnreadable;\n  }\n  const std::string argument' \
  $'    std::fputs(kUsage, stdout);\n    return kExitClean;\n  }\n  const std::string argument' \
  'two files on the command line exit 0'
m chk-main-help-status check tools/check/main.cpp \
  $'    std::fputs(kUsage, stdout);\n    return kExitClean;\n  }\n  if (argument == "--version")' \
  $'    std::fputs(kUsage, stdout);\n    return kExitWarnings;\n  }\n  if (argument == "--version")' \
  '--help exits 1 as after warnings'
m chk-bytes-device check tools/check/file_bytes.cpp \
  $'  if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))\n    return {false, "it is a device, not a settings file", {}, false};\n' '' \
  'a device is refused without saying it is a device'
m chk-bytes-size-limit check tools/check/file_bytes.cpp \
  '  if (std::filesystem::file_size(path, error) > kMostFileBytes && !error)' \
  '  if (std::filesystem::file_size(path, error) >= kMostFileBytes && !error)' \
  'a file of exactly 1 MiB is refused as too large'
m chk-bytes-pipe-limit check tools/check/file_bytes.cpp \
  '    if (result.bytes.size() > kMostFileBytes) {' '    if (result.bytes.size() > 2 * kMostFileBytes) {' \
  'a pipe of 2 MiB is read and checked'
m chk-bytes-fifo-wait check tools/check/file_bytes.cpp \
  '    if (ready == 0) {' '    if (ready == 0 && false) {' \
  'a FIFO that nobody writes to is waited on for ever'
m chk-bytes-lone-cr-line check tools/check/file_bytes.cpp \
  "    if (bytes[k] == '\\n') ++line;" '' \
  'the lone CR warning names line 1 wherever the CR is'
m chk-bytes-utf16-mark check tools/check/file_bytes.cpp \
  '      bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;' \
  '      bytes.compare(0, 2, "\xFE\xFF") == 0;' \
  'a little-endian UTF-16 file with its mark is warned about as one without'
m chk-label-numpad check tools/check/key_labels.cpp \
  '  if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x60);' \
  '  if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x5F);' \
  'keypad digits labelled one too high'
m chk-label-f16 check tools/check/key_labels.cpp \
  '  if (code >= 0x70 && code <= 0x7F)' '  if (code >= 0x70 && code < 0x7F)' \
  'F16 has no label'
m chk-label-backspace check tools/check/key_labels.cpp \
  '    {0x08, "Backspace"},' '    {0x08, "Back"},' \
  'Backspace shown by another name than the key says'
m chk-near-fold check tools/check/nearest.cpp \
  '(folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1)' '(folded(a[i - 1]) == b[j - 1] ? 0 : 1)' \
  'a misspelling in lower case (opne=, [control]) gets no "did you mean"'
m chk-near-three check tools/check/nearest.cpp \
  'constexpr std::size_t kMostSuggestions = 3;' 'constexpr std::size_t kMostSuggestions = 2;' \
  'only two of three equally near names suggested'
m chk-near-reset check tools/check/nearest.cpp \
  $'      best = distance;\n      nearest.clear();' $'      best = distance;' \
  'farther names stay among the suggestions once a nearer one is found'
m chk-near-cutoff check tools/check/nearest.cpp \
  '    if (*std::min_element(row.begin(), row.end()) > limit) return limit + 1;' \
  '    if (*std::min_element(row.begin(), row.end()) >= limit) return limit + 1;' \
  'names as near as the nearest one are cut off: VK_F17 gets only VK_F1'
m chk-near-or check tools/check/nearest.cpp \
  '    if (k > 0) text += k + 1 == names.size() ? beforeLast : ", ";' '    if (k > 0) text += ", ";' \
  'suggestions listed without "or" before the last'
m chk-report-slash-hint check tools/check/report.cpp \
  "    if (!key.empty() && (key[0] == '#' || key[0] == '/'))" "    if (!key.empty() && key[0] == '#')" \
  'a // UP= line loses the hint that only ; starts a comment'
m chk-report-switch-two check tools/check/report.cpp \
  '  if (inFile && value != 1 && text != "0")' '  if (inFile && value == 0 && text != "0")' \
  'WRITE_COORDS=2 is no longer warned about'
m chk-report-repeat-case check tools/check/report.cpp \
  $'    if (same.front() != k) {\n      warnAlike(w, again, same, 1, k, keyLines(lines, section, key));' \
  $'    if (same.front() != k && keys[same.front()] == key) {\n      warnAlike(w, again, same, 1, k, keyLines(lines, section, key));' \
  'open= after OPEN= is not reported as read never'
m chk-report-exit check tools/check/report.cpp \
  '  report.status = warnings == 0 ? kExitClean : kExitWarnings;' '  report.status = kExitClean;' \
  'exit 0 after warnings'
m chk-report-pipe-copy check tools/check/report.cpp \
  '  Report report = checkBytes(path, copy.empty() ? path : copy, file.bytes);' \
  '  Report report = checkBytes(path, path, file.bytes);' \
  'a pipe is judged as clean defaults'
m chk-report-colour-rest check tools/check/report.cpp \
  '  if (length < number.size())' '  if (length + 1 < number.size())' \
  'a colour with one stray character after its number is not warned about'
m chk-parts-shown-del check tools/check/report_parts.cpp \
  '    if (byte >= 0x20 && byte < 0x7F) {' '    if (byte >= 0x20 && byte <= 0x7F) {' \
  'a DEL byte is printed raw instead of as \x7F'
m chk-parts-trim-tab check tools/check/report_parts.cpp \
  '  const std::size_t begin = text.find_first_not_of(" \t");' \
  '  const std::size_t begin = text.find_first_not_of(" ");' \
  'a tab before a colour number reads as no number'
m chk-parts-key-equals check tools/check/report_parts.cpp \
  '  return (key.empty() ? "(no name)" : shown(key)) + "=";' \
  '  return key.empty() ? "(no name)" : shown(key);' \
  'keys shown without their ='
m chk-bind-label-fold check tools/check/bindings_report.cpp \
  '    if (sameName(keyLabel(kKeyNames[k].code), label)) return kKeyNames[k].name;' \
  '    if (keyLabel(kKeyNames[k].code) == label) return kKeyNames[k].name;' \
  'BACK=backspace loses its reason and is told "did you mean VK_SPACE?"'
m chk-bind-vk-prefix check tools/check/bindings_report.cpp \
  '  } else if (!exactKeyName("VK_" + name).empty()) {' '  } else if (!exactKeyName(name).empty()) {' \
  'OPEN=F6 is not told that key names start with VK_'
m chk-bind-back-other check tools/check/bindings_report.cpp \
  '      if (!keyArrives(boundCode(read, other))) return "Only the open key leaves a menu.";' \
  '      if (keyArrives(boundCode(read, other))) return "Only the open key leaves a menu.";' \
  'a missing back key says the other one does not work either'
m chk-bind-winner check tools/check/bindings_report.cpp \
  '      if (winner == kBindingCount || menuPriority(s) < menuPriority(winner)) winner = s;' \
  '      if (winner == kBindingCount || menuPriority(s) > menuPriority(winner)) winner = s;' \
  'two actions on one key: the wrong one said to win'
m chk-bind-default check tools/check/bindings_report.cpp \
  '    if (!listed(keys, binding.key)) entry += " (default)";' '' \
  'a binding not in the file is not marked (default)'
m chk-bind-exact-fold check tools/check/bindings_report.cpp \
  '    if (sameName(kKeyNames[k].name, name)) return kKeyNames[k].name;' \
  '    if (kKeyNames[k].name == name) return kKeyNames[k].name;' \
  'OPEN=vk_f6 is not told that key names are case-sensitive'
m chk-bind-quote-single check tools/check/bindings_report.cpp \
  "      if (c != '\"' && c != '\\'') meant += c;" "      if (c != '\"') meant += c;" \
  'a name in single quotes gets the wrong names suggested'
m chk-bind-vk-meant check tools/check/bindings_report.cpp \
  '    meant = "VK_" + name;' '    meant = name;' \
  'OPEN=F6 is told VK_ is missing but not offered VK_F6'
m chk-bind-label-meant check tools/check/bindings_report.cpp \
  $'    meant = named;\n' '' \
  'BACK=Backspace is not offered VK_BACK'
m chk-bind-long-31 check tools/check/bindings_report.cpp \
  '  } else if (name.size() == kNameBufferSize - 1 &&' '  } else if (name.size() == kNameBufferSize &&' \
  'a name cut at 31 characters is not told that only 31 are read'
m chk-bind-long-trim check tools/check/bindings_report.cpp \
  $'    meant = trimmed(name);\n  }' $'    meant = name;\n  }' \
  'a name cut at 31 characters, spaces after it, gets no "did you mean"'
m chk-bind-suggest-canonical check tools/check/bindings_report.cpp \
  '    suggestions.push_back(exact);' '    suggestions.push_back(meant);' \
  'OPEN=vk_f6 is told "did you mean vk_f6?", its own spelling'
m chk-bind-no-suggestion-dot check tools/check/bindings_report.cpp \
  $'  else\n    text += ".";' $'  else\n    text += "";' \
  'a name with nothing near it runs into the next sentence'
m chk-bind-share-self check tools/check/bindings_report.cpp \
  '    for (std::size_t other = b; other < kBindingCount; ++other)' \
  '    for (std::size_t other = b + 1; other < kBindingCount; ++other)' \
  'two actions on one key are not reported'
m chk-bind-share-and check tools/check/nearest.cpp \
  'return joined(names, " and ");' 'return joined(names, " or ");' \
  'actions sharing a key listed as "UP or DOWN are both"'
m chk-bind-both-all check tools/check/bindings_report.cpp \
  '(sharing.size() == 2 ? " are both " : " are all ")' '(sharing.size() > 2 ? " are both " : " are all ")' \
  'two actions on a key are "all", three "both"'
m chk-bind-back-only check tools/check/bindings_report.cpp \
  '      backOnly = backOnly && menuPriority(s) == 1;' '      backOnly = menuPriority(s) == 1;' \
  'ENTER and BACK on one key are said both to go back one menu'
m chk-bind-open-after-up check tools/check/bindings_report.cpp \
  $'    case kOpen:\n      return 2;\n    case kUp:\n      return 3;' \
  $'    case kOpen:\n      return 3;\n    case kUp:\n      return 2;' \
  'OPEN and UP on one key: UP said to win'
m chk-bind-other-back check tools/check/bindings_report.cpp \
  '      const std::size_t other = binding == kBack ? kBack2 : kBack;' \
  '      const std::size_t other = binding == kBack2 ? kBack2 : kBack;' \
  'a missing back key says only the open key leaves a menu while the other back key works'
m chk-report-switch-on check tools/check/report.cpp \
  '  entry += value == 1 ? "the position log is on" : "the position log is off";' \
  '  entry += value != 0 ? "the position log is on" : "the position log is off";' \
  'WRITE_COORDS=2 said to turn the position log on'
m chk-report-switch-empty check tools/check/report.cpp \
  '  const std::string shownText = !inFile ? "0" : text.empty() ? "(empty)" : shown(text);' \
  '  const std::string shownText = !inFile ? "0" : shown(text);' \
  'an empty WRITE_COORDS= is shown as nothing at all'
m chk-report-sign-alone check tools/check/report.cpp \
  '  return digitsEnd > k ? digitsEnd : 0;' '  return digitsEnd >= k ? digitsEnd : 0;' \
  'a colour of a lone minus sign is not warned about'
m chk-report-colour-listed check tools/check/report.cpp \
  $'    if (!listed(keys, key)) {\n      w.line(std::string(key) + " = "' \
  $'    if (text.empty()) {\n      w.line(std::string(key) + " = "' \
  'an empty colour in the file is shown as a default and not warned about'
m chk-report-section-fold check tools/check/report.cpp \
  $'    if (same.front() != k) {\n      if (listed(read, section))' \
  $'    if (same.front() != k && sections[same.front()] == section) {\n      if (listed(read, section))' \
  '[controls] after [CONTROLS] is not reported as ignored'
m chk-report-before-section check tools/check/report.cpp \
  'const std::vector<std::string> stray = readNames("", path);' 'const std::vector<std::string> stray = readNames(nullptr, path);' \
  'every section is reported as a key before any section'
m chk-report-plural check tools/check/report.cpp \
  '    w.line(std::to_string(warnings) + (warnings == 1 ? " warning." : " warnings."));' \
  '    w.line(std::to_string(warnings) + " warnings.");' \
  '"1 warnings."'
m chk-report-copy-left check tools/check/report.cpp \
  '  if (!copy.empty()) std::remove(copy.c_str());' '' \
  'each pipe checked leaves its private copy in TMPDIR'
m chk-report-no-copy check tools/check/report.cpp \
  '  if (file.piped && copy.empty())' '  if (false)' \
  'a pipe that cannot be copied is judged as clean defaults'
m chk-report-no-name-near check tools/check/report.cpp \
  '        key.empty() ? std::vector<std::string>() : nearestNames(key, known);' \
  '        nearestNames(key, known);' \
  'a key without a name (=VK_F6) is asked "did you mean UP?"'
m chk-parts-no-name check tools/check/report_parts.cpp \
  '  return (key.empty() ? "(no name)" : shown(key)) + "=";' '  return shown(key) + "=";' \
  'a key without a name is shown as a bare ='
m chk-parts-trim-end check tools/check/report_parts.cpp \
  '  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);' \
  '  return text.substr(begin, text.find_last_not_of(" \t") - begin);' \
  'the last character of a colour is dropped: 4x reads as a whole number'
m chk-parts-hex-case check tools/check/report_parts.cpp \
  '      std::snprintf(hex, sizeof hex, "\\x%02X", byte);' '      std::snprintf(hex, sizeof hex, "\\x%02x", byte);' \
  'a DEL byte shown as \x7f, not as \x7F'
m chk-main-three-args check tools/check/main.cpp \
  '  if (argc > 2) {' '  if (argc > 3) {' \
  'two files on the command line: the first is checked, the second ignored'
m chk-label-nine check tools/check/key_labels.cpp \
  "  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))" \
  "  if ((code >= '0' && code < '9') || (code >= 'A' && code <= 'Z'))" \
  'the 9 key has no label'
m chk-label-f-number check tools/check/key_labels.cpp \
  'return "F" + std::to_string(code - 0x70 + 1);' 'return "F" + std::to_string(code - 0x70);' \
  'function keys labelled one too low: VK_F7 shown as F6'
m chk-label-enter check tools/check/key_labels.cpp \
  '    {0x0D, "Enter"},' '    {0x0D, "Return"},' \
  'ENTER=enter is not told that VK_RETURN is the Enter key'
m chk-bytes-copy-suffix check tools/check/file_bytes.cpp \
  '  const int fd = ::mkstemps(name.data(), 4);' '  const int fd = ::mkstemps(name.data(), 3);' \
  'every pipe refused: its private copy cannot be made'
m chk-bytes-cr-only check tools/check/file_bytes.cpp \
  "  if (bytes.find('\\n') == std::string::npos || bytes.find('\\0') != std::string::npos) return \"\";" \
  "  if (bytes.find('\\0') != std::string::npos) return \"\";" \
  'a file of CR line ends only is warned about its lone CRs'
m chk-bytes-last-cr check tools/check/file_bytes.cpp \
  "    if (bytes[k] == '\\r' && k + 1 < bytes.size() && bytes[k + 1] != '\\n')" \
  "    if (bytes[k] == '\\r' && bytes[k + 1] != '\\n')" \
  'a CR as the last byte of a file is warned about as a lone CR'
m chk-bytes-utf32-be check tools/check/file_bytes.cpp \
  ' || first == std::string("\0\0\xFE\xFF", 4) ||' ' ||' \
  'a big-endian UTF-32 file is read as one with NUL bytes, every setting at its default'
m chk-bytes-utf32-le check tools/check/file_bytes.cpp \
  '  return first == std::string("\xFF\xFE\0\0", 4) ||' '  return' \
  'a little-endian UTF-32 file passes as UTF-16, every setting at its default'
m chk-bytes-utf32-no-mark check tools/check/file_bytes.cpp \
  "         (ascii(first[0]) && first.compare(1, 3, std::string(3, '\\0')) == 0) ||" '' \
  'a UTF-32 file without its mark is read as one with NUL bytes'
m chk-bytes-mark-comment check tools/check/file_bytes.cpp \
  "  if (open == std::string::npos || line[open] != '[' ||" '  if (open == std::string::npos ||' \
  'a byte order mark before a comment line that holds a ] is warned about'
m chk-bytes-mark-heading check tools/check/file_bytes.cpp \
  $'  if (bytes.compare(0, mark.size(), mark) != 0) return "";\n  const std::string line' \
  $'  return "";\n  const std::string line' \
  'a byte order mark before [CONTROLS] passes, though Windows may not read the section'
m chk-report-colour-last check tools/check/report.cpp \
  'colour > kLastBlipColour)' 'colour >= kLastBlipColour)' \
  'the last blip colour (85) is warned about'
m chk-report-colour-first check tools/check/report.cpp \
  'if (colour < kFirstBlipColour ||' 'if (colour <= kFirstBlipColour ||' \
  'blip colour 0 is warned about'
m chk-report-hidden-ini check tools/check/report.cpp \
  '{".txt", ".ini"}' '{".txt"}' \
  'trovelyn.ini.ini beside a missing trovelyn.ini is not pointed out'
m chk-report-hidden-txt check tools/check/report.cpp \
  '  if (std::filesystem::exists(path, error)) return "";' '  if (true || std::filesystem::exists(path, error)) return "";' \
  'trovelyn.ini.txt beside a missing trovelyn.ini is not pointed out'
m chk-bind-never-arrives check tools/check/bindings_report.cpp \
  '    if (code != 0 && !keyArrives(code))' '    if (false)' \
  'OPEN=VK_LCONTROL or a mouse button passes, though the key never arrives'
m chk-bind-alias check tools/check/bindings_report.cpp \
  '  } else if (const std::string named = keyNameForAlias(meant); !named.empty()) {' \
  '  } else if (const std::string named = keyNameForAlias(meant); false) {' \
  'ENTER=VK_ENTER is told "did you mean VK_END or VK_INSERT?"'
m chk-bind-keypad-log check tools/check/bindings_report.cpp \
  '    if (b == kLogKey || sent == 0) continue;' '    if (sent == 0) continue;' \
  'the position log key on the keypad is named among the menus'"'"' keys that need Num Lock'
m chk-bind-keypad-none check tools/check/bindings_report.cpp \
  '  if (actions.empty()) return;' '' \
  'a Num Lock note where no menu key is on the keypad'
m chk-bind-keypad-once check tools/check/bindings_report.cpp \
  '    if (!listed(withNumLockOff, key)) withNumLockOff.push_back(key);' '    withNumLockOff.push_back(key);' \
  'two actions on one keypad key: what it sends with Num Lock off told twice'
m chk-messages-mouse check tools/check/key_messages.cpp \
  '{0x04, 0},' '' \
  'the middle mouse button is taken for a key that arrives'
m chk-messages-shift check tools/check/key_messages.cpp \
  '{0xA1, 0x10}' '{0xA1, 0x11}' \
  'VK_RSHIFT is told to use VK_CONTROL'
m chk-messages-keypad-point check tools/check/key_messages.cpp \
  '{0x6E, 0x2E},' '' \
  'a menu key on the keypad'"'"'s point gets no Num Lock note'
m chk-alias-num check tools/check/key_aliases.cpp \
  '"num", "kp", "keypad"' '"kp", "keypad"' \
  'Num 5 and VK_NUM5 are not told VK_NUMPAD5'
m chk-alias-underscore check tools/check/key_aliases.cpp \
  "c == ' ' || c == '_' || c == '-'" "c == ' ' || c == '-'" \
  'VK_NUMPAD_5 and VK_ENTER are not told their key names'
m chk-alias-one-digit check tools/check/key_aliases.cpp \
  'written.size() == prefix.size() + 1 &&' 'written.size() >= prefix.size() + 1 &&' \
  'NUM10 is told VK_NUMPAD0'
m chk-alias-labels check tools/check/key_aliases.cpp \
  '|| written == compact(keyLabel(kKeyNames[k].code))' '' \
  'a label written otherwise (Page Down, caps lock) is no alias'
# The wait for Enter is the Windows build's alone: run these with --preset windows.
m chk-main-wait-alone check tools/check/main.cpp \
  'if (GetConsoleProcessList(processes, 2) != 1 ||' 'if (GetConsoleProcessList(processes, 2) != 99 ||' \
  'started by a double-click, the window closes with the report before it can be read'
m chk-main-wait-shared check tools/check/main.cpp \
  'if (GetConsoleProcessList(processes, 2) != 1 ||' 'if (GetConsoleProcessList(processes, 2) < 1 ||' \
  'from a command prompt it waits for Enter'
m chk-main-wait-pipe check tools/check/main.cpp \
  '      GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 0)' \
  '      GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 2)' \
  'with its input from a pipe it waits for an Enter that never comes'
m chk-main-wait-enter check tools/check/main.cpp \
  "  for (int c = std::getchar(); c != EOF && c != '\\n'; c = std::getchar()) {" \
  '  for (int c = std::getchar(); c != EOF; c = std::getchar()) {' \
  'Enter does not close the window'

# ---- Tools: trovelyn-survey (tools/survey).
m sur-stem-blank survey tools/survey/item_data.cpp \
  "    c = c == ' ' ? '_' :" "    c = c == '\\t' ? '_' :" \
  '--category "Epsilon Vehicles" (a title with a blank) is unknown'
m sur-data-header survey tools/survey/item_data.cpp \
  '      if (line == kHeader) continue;' '      if (line.rfind("name,", 0) == 0) continue;' \
  'a CSV file with the wrong header is read'
m sur-data-no-rows survey tools/survey/item_data.cpp \
  $'  if (file.rows.empty()) {\n    error = file.path.filename().string() + ": no rows";\n    return false;\n  }' '' \
  'a CSV file of only its header is taken'
m sur-data-heading-column survey tools/survey/item_data.cpp \
  '"," + row.text[3] +' '"," + row.text[2] +' \
  'each written row carries z where its heading goes'
m sur-log-blank-spaces survey tools/survey/log_lines.cpp \
  '    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;' \
  '    if (line.empty()) continue;' \
  'a log line of only spaces or tabs is called malformed instead of skipped'
m sur-log-value-names survey tools/survey/log_lines.cpp \
  'const char* const kValueNames[4] = {"x", "y", "z", "the heading"};' \
  'const char* const kValueNames[4] = {"x", "z", "y", "the heading"};' \
  'a malformed y is called z'
m sur-log-trailing survey tools/survey/log_lines.cpp \
  '  if (at != line.size()) return "text after the heading";' '' \
  'text after the heading is taken'
m sur-num-exponent-sign survey tools/survey/number_text.cpp \
  "    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;" \
  "    if (at < text.size() && text[at] == '+') ++at;" \
  'a negative exponent (2.5e-007) is not a number'
m sur-num-plus survey tools/survey/number_text.cpp \
  "  std::size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;" \
  "  std::size_t at = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;" \
  'a number with a plus sign, which the log never writes, is taken'
eq sur-num-plus 'from_chars refuses a leading plus by itself, so "+1" stays no number; the grammar check only keeps out what from_chars would take ("inf", "5.")'
m sur-num-fraction survey tools/survey/number_text.cpp \
  $'    end = skipDigits(text, at);\n    if (end == at) return false;\n  }\n  if (end < text.size() && (text[end] == \'e\'' \
  $'    end = skipDigits(text, at);\n  }\n  if (end < text.size() && (text[end] == \'e\'' \
  'a number ending in a point ("5.") is taken'
m sur-numbers-last survey tools/survey/survey.cpp \
  '    if (n < 1 || n > file->rows.size())' '    if (n < 1 || n >= file->rows.size())' \
  'the last item of a category cannot be named by its number'
m sur-claim-adjacent survey tools/survey/survey.cpp \
  '    for (std::size_t j = 0; j < k; ++j)' '    for (std::size_t j = 0; j + 1 < k; ++j)' \
  'two lines in a row for one item are both taken'
m sur-heading-360 survey tools/survey/survey.cpp \
  '    if (!(heading >= 0.0f && heading < 360.0f))' '    if (!(heading >= 0.0f && heading <= 360.0f))' \
  'a heading of 360 is taken'
m sur-own-position survey tools/survey/survey.cpp \
  '        if (&other != targets[k].row && samePosition(other, *targets[k].row))' \
  '        if (samePosition(other, *targets[k].row))' \
  'an item surveyed again where it stands is refused as equal to itself'
m sur-nothing-changed survey tools/survey/survey.cpp \
  '  err << "trovelyn-survey: " << why << (changed ? "\n" : "; nothing changed\n");' \
  '  err << "trovelyn-survey: " << why << "; nothing changed\n";' \
  'says "nothing changed" after files did change'
m sur-report-heading survey tools/survey/survey.cpp \
  '<< ", heading " << row.text[3]' '<< ", " << row.text[3]' \
  'what was imported is printed without saying which number is the heading'
m sur-main-args survey tools/survey/main.cpp \
  'std::vector<std::string>(argv + 1, argv + argc)' 'std::vector<std::string>(argv, argv + argc)' \
  'the program name read as the command'
m sur-data-seven-fields survey tools/survey/item_data.cpp \
  '  if (fields.size() != 6) return' '  if (fields.size() < 6) return' \
  'a data row with a seventh field is taken and the field lost'
m sur-data-empty-name survey tools/survey/item_data.cpp \
  '  if (fields[0].empty()) return "the name is empty";' '' \
  'a data row without a name is taken'
m sur-data-surveyed survey tools/survey/item_data.cpp \
  '  row.surveyed = fields[5] == "true";' '  row.surveyed = true;' \
  'every item of a file written back is marked surveyed'
m sur-data-csv-only survey tools/survey/item_data.cpp \
  '    if (entry.path().extension() == ".csv")' '    if (entry.path().extension() != ".tmp")' \
  'any other file in the data folder is read as a category'
m sur-data-no-csv survey tools/survey/item_data.cpp \
  $'  if (files.empty()) {\n    error = folder.string() + ": no .csv files";\n    return false;\n  }' '' \
  'a folder without data is not named as such: the item is unknown'
m sur-data-sort survey tools/survey/item_data.cpp \
  '{ return a.stem < b.stem; }' '{ return a.stem > b.stem; }' \
  'files written in reverse order of their names'
m sur-stem-lower survey tools/survey/item_data.cpp \
  'static_cast<char>(std::tolower(static_cast<unsigned char>(c)))' 'c' \
  '--category Peyotes (its title, capitalised) is unknown'
m sur-data-unchanged-written survey tools/survey/item_data.cpp \
  '    if (!file.changed) continue;' '' \
  'every data file is rewritten, even those no item of the import is in'
m sur-usage-status survey tools/survey/survey.cpp \
  $'<< "\\n" << kUsage;\n    return 2;' $'<< "\\n" << kUsage;\n    return 1;' \
  'a wrong command line exits 1, as a refused import does'
m sur-usage-text survey tools/survey/survey.cpp \
  '<< why << "\n" << kUsage;' '<< why << "\n";' \
  'a wrong command line is not shown the usage'
m sur-args-no-log survey tools/survey/survey.cpp \
  '  if (args.size() < 2 || args[1].rfind("--", 0) == 0) return "expected the log file after import";' \
  '  if (args.size() < 2) return "expected the log file after import";' \
  'import --item X takes --item as the log'
m sur-args-value-is-option survey tools/survey/survey.cpp \
  '    if (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0) return option + " needs a value";' \
  '    if (i + 1 == args.size()) return option + " needs a value";' \
  '--category --numbers 1 takes --numbers as the title'
m sur-args-numbers-alone survey tools/survey/survey.cpp \
  '  if (request.category.empty() != request.numbers.empty())' \
  '  if (!request.category.empty() && request.numbers.empty())' \
  '--numbers with --item is silently ignored'
m sur-numbers-trailing-comma survey tools/survey/survey.cpp \
  '  for (std::size_t at = 0; at <= list.size();) {' '  for (std::size_t at = 0; at < list.size();) {' \
  '--numbers 1, (a trailing comma) is taken'
m sur-same-z survey tools/survey/survey.cpp \
  ' && a.value[1] == b.value[1] && a.value[2] == b.value[2];' ' && a.value[1] == b.value[1];' \
  'an item above another (same x and y) is refused as the same position'
m sur-claim-lines survey tools/survey/survey.cpp \
  $'std::to_string(lines[j].fileLine) + " and " +\n               std::to_string(lines[k].fileLine)' \
  $'std::to_string(lines[k].fileLine) + " and " +\n               std::to_string(lines[j].fileLine)' \
  'two lines for one item named later line first'
m sur-heading-zero survey tools/survey/survey.cpp \
  '    if (!(heading >= 0.0f && heading < 360.0f))' '    if (!(heading > 0.0f && heading < 360.0f))' \
  'a heading of exactly 0 is refused'
m sur-apply-heading survey tools/survey/survey.cpp \
  $'    for (int i = 0; i < 4; ++i) {\n      row.text[i] = lines[k].text[i];' \
  $'    for (int i = 0; i < 3; ++i) {\n      row.text[i] = lines[k].text[i];' \
  'the heading is not imported, only x, y and z'
m sur-apply-surveyed survey tools/survey/survey.cpp \
  $'    row.surveyed = true;\n    targets[k].file->changed = true;' $'    targets[k].file->changed = true;' \
  'an imported item is not marked surveyed'
m sur-import-mixed survey tools/survey/survey.cpp \
  '  if (outcome != files::Outcome::Replaced) return error;' \
  '  if (outcome == files::Outcome::Unchanged) return error;' \
  'a rename that failed and could not be undone reports success, exit 0'
m sur-report-file survey tools/survey/survey.cpp \
  '<< ", surveyed (" << target.file->path.filename().string()' '<< ", surveyed (" << target.file->path.string()' \
  'what was imported names its file by its whole path'

# ---- Tools: kept files replaced whole (tools/files).
m fil-lines-crlf files tools/files/whole_file.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.remove_suffix(1);" '' \
  'CR LF lines keep their CR: the survey calls a log as the plugin writes it, and CR LF data files, malformed; the page shows the log with CRs'
m fil-lines-last files tools/files/whole_file.cpp \
  '  for (std::size_t at = 0; at < text.size();) {' '  for (std::size_t at = 0; at <= text.size();) {' \
  'a line end at the end of a file starts an empty line: the page shows a blank last line of the position log'
m fil-read-error files tools/files/whole_file.cpp \
  $'      ::close(fd);\n      text.clear();\n      return false;  // a folder, say\n' $'      break;\n' \
  'a folder named as a file is read as an empty file'
m fil-no-fsync files tools/files/replace_file.cpp \
  '  if (calls.fsync(temp.fd) != 0) {' '  if (false) {' \
  'new bytes renamed into place before they are on the disk'
m fil-mode files tools/files/replace_file.cpp \
  '(void)::fchmod(fd, old.st_mode & 07777);' '(void)::fchmod(fd, 0644);' \
  'a replaced file of 0600 becomes readable by everyone'
m fil-discard files tools/files/replace_file.cpp \
  '  if (!temp.path.empty()) ::unlink(temp.path.c_str());' '' \
  'a failed write leaves its temporary file'
m fil-new-file-left files tools/files/replace_files.cpp \
  '  if (file.old.empty() ? ::unlink(target.c_str()) == 0 : renameOver(file.old, target, why)) {' \
  '  if (file.old.empty() || renameOver(file.old, target, why)) {' \
  'a file that was new stays when a later rename fails, and nothing is said'
m fil-no-lock files tools/files/replace_files.cpp \
  '    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return lock;' '    return lock;' \
  'two imports at once: one update lost'
m fil-no-put-back files tools/files/replace_files.cpp \
  '      if (!putBack(pending[j], error))' '      if (j > k && !putBack(pending[j], error))' \
  'a failed second rename leaves the first file replaced and says nothing changed'
m fil-old-name files tools/files/replace_files.cpp \
  '  old.replace_extension(".old");' '  old.replace_extension(".tmp");' \
  'the old bytes are linked at the new file'"'"'s own name: every import refused'
m fil-old-left files tools/files/replace_files.cpp \
  '    if (!file.old.empty()) ::unlink(file.old.c_str());' '' \
  'every import leaves a .old link to the old bytes'
m fil-mixed-named files tools/files/replace_files.cpp \
  '    error += "; these files now hold new bytes: ";' '    error += "; ";' \
  'files that could not be put back are listed without saying they changed'
m fil-mode-kept files tools/files/replace_file.cpp \
  '  if (::stat(target.c_str(), &old) == 0) (void)::fchmod' '  if (::stat(target.c_str(), &old) != 0) (void)::fchmod' \
  'a replaced file of 0664 becomes 0600'
m fil-flush-message files tools/files/replace_file.cpp \
  '    error = reason(temp.path, "cannot be flushed to disk");' '    error = reason(temp.path, "cannot be written");' \
  'a failed flush is reported as a failed write'
m fil-rename-names-target files tools/files/replace_file.cpp \
  '    error = reason(to, "cannot be replaced");' '    error = reason(from, "cannot be replaced");' \
  'a failed rename names the temporary file, not the file it was to replace'
m fil-eintr files tools/files/replace_file.cpp \
  '    if (wrote < 0 && errno == EINTR) continue;' '' \
  'a write interrupted by a signal fails the replacement'
m fil-short-write files tools/files/replace_file.cpp \
  '    bytes.remove_prefix(static_cast<std::size_t>(wrote));' '    bytes.remove_prefix(bytes.size());' \
  'a short write is taken for the whole: the file is cut short'
m fil-link-new files tools/files/replace_files.cpp \
  $'  if (errno == ENOENT) return true;  // nothing to keep: putting back removes the new file\n' '' \
  'an import that makes a new file is refused: its old bytes cannot be kept'
m fil-old-kept files tools/files/replace_files.cpp \
  $'    file.old = old;\n    return true;' $'    return true;' \
  'a failed second rename removes the first file instead of putting its old bytes back'
m fil-write-leftovers files tools/files/replace_files.cpp \
  $'        !writeAndFlush(file.fresh, replacement.bytes, error)) {\n      removeLeftovers(pending);' \
  $'        !writeAndFlush(file.fresh, replacement.bytes, error)) {' \
  'a failed write leaves its temporary files in the data folder'
m fil-mixed-keeps-old files tools/files/replace_files.cpp \
  $'    for (Pending& file : pending)\n      if (file.renamed) file.old.clear();' '' \
  'the old bytes of a file that could not be put back are deleted, though the message names them'
m fil-lock-busy files tools/files/replace_files.cpp \
  '    if (errno != EWOULDBLOCK && errno != EINTR) {' '    if (errno != EINTR) {' \
  'an import while another holds the folder fails at once as "cannot be locked"'
m fil-lock-wait-units files tools/files/replace_files.cpp \
  '  for (int waited = 0;; waited += kPollMilliseconds) {' \
  '  for (int waited = 0;; waited += kPollMilliseconds * 1000) {' \
  'an import refuses after 20 ms instead of waiting for the one holding the folder'
m fil-unlock files tools/files/replace_files.cpp \
  $'  if (lock >= 0) ::close(lock);\n}' $'  (void)lock;\n}' \
  'the folder stays locked after an import: the next one in the process waits and refuses'
