#pragma once

// The fixed table of named resources, in the shape of the framework's generated binary-data
// namespace. The bytes are not compiled in: while the module loads, every pointer is pointed at
// the asset archive's entry "legacy/<file name>" (null when the archive lacks it, or holds
// fewer bytes than the declared size, so pointer and size never reach past the bytes held).
// A resource name is its file name with '.', ' ' and '-' replaced by '_'. The declared sizes
// are those of the archive built with this module.
namespace BinaryData
{
extern const char* amp01_nmod;
extern const char* amp02_nmod;
extern const char* amp03_nmod;
extern const char* amp04_nmod;
extern const char* amp05_nmod;
extern const char* amp06_nmod;
extern const char* amp07_nmod;
extern const char* amp08_nmod;
extern const char* amp09_nmod;
extern const char* bamp01_nmod;
extern const char* bamp02_nmod;
extern const char* bamp03_nmod;
extern const char* bamp04_nmod;
extern const char* bamp05_nmod;
extern const char* bamp06_nmod;
extern const char* bamp07_nmod;
extern const char* bamp08_nmod;
extern const char* bamp09_nmod;
extern const char* ampb01_nmod;
extern const char* ampb02_nmod;
extern const char* ampb03_nmod;
extern const char* ampb04_nmod;
extern const char* ampb05_nmod;
extern const char* ampb06_nmod;
extern const char* ampb07_nmod;
extern const char* ampb08_nmod;
extern const char* ampb09_nmod;
extern const char* bampb01_nmod;
extern const char* bampb02_nmod;
extern const char* bampb03_nmod;
extern const char* bampb04_nmod;
extern const char* bampb05_nmod;
extern const char* bampb06_nmod;
extern const char* bampb07_nmod;
extern const char* bampb08_nmod;
extern const char* bampb09_nmod;
extern const char* IR_png;
extern const char* CAB_A_png;
extern const char* CAB_B_png;
extern const char* CAB_C_png;
extern const char* CAB_OFF_png;
extern const char* cab_button_off_png;
extern const char* cab_button_on_png;
extern const char* CAB1_wav;
extern const char* CAB2_wav;
extern const char* CAB3_wav;
extern const char* Knob02_129_png;
extern const char* Knob01_129_png;
extern const char* Knob04_129_png;
extern const char* left_png;
extern const char* leftClicked_png;
extern const char* leftHover_png;
extern const char* logo_png;
extern const char* logo_clicked_png;
extern const char* logo_hover_png;
extern const char* open_png;
extern const char* openClicked_png;
extern const char* openHover_png;
extern const char* panel_button_off_png;
extern const char* panel_button_on_png;
extern const char* pedal1_nmod;
extern const char* pedal2_nmod;
extern const char* pedal3_nmod;
extern const char* pedal4_nmod;
extern const char* remove_png;
extern const char* removeClicked_png;
extern const char* removeHover_png;
extern const char* right_png;
extern const char* rightClicked_png;
extern const char* rightHover_png;
extern const char* save_png;
extern const char* saveClicked_png;
extern const char* saveHover_png;
extern const char* settings_png;
extern const char* settingsClicked_png;
extern const char* settingsHover_png;
extern const char* KAVAMP_GUI_json;
extern const char* Switch_off_png;
extern const char* Switch_off_led_png;
extern const char* Switch_on_png;
extern const char* Switch_on_led_png;
extern const char* page_text_pedal_png;
extern const char* page_text_amp_png;
extern const char* page_text_fx_png;
extern const char* page_text_tuner_png;

extern const int amp01_nmodSize;
extern const int amp02_nmodSize;
extern const int amp03_nmodSize;
extern const int amp04_nmodSize;
extern const int amp05_nmodSize;
extern const int amp06_nmodSize;
extern const int amp07_nmodSize;
extern const int amp08_nmodSize;
extern const int amp09_nmodSize;
extern const int bamp01_nmodSize;
extern const int bamp02_nmodSize;
extern const int bamp03_nmodSize;
extern const int bamp04_nmodSize;
extern const int bamp05_nmodSize;
extern const int bamp06_nmodSize;
extern const int bamp07_nmodSize;
extern const int bamp08_nmodSize;
extern const int bamp09_nmodSize;
extern const int ampb01_nmodSize;
extern const int ampb02_nmodSize;
extern const int ampb03_nmodSize;
extern const int ampb04_nmodSize;
extern const int ampb05_nmodSize;
extern const int ampb06_nmodSize;
extern const int ampb07_nmodSize;
extern const int ampb08_nmodSize;
extern const int ampb09_nmodSize;
extern const int bampb01_nmodSize;
extern const int bampb02_nmodSize;
extern const int bampb03_nmodSize;
extern const int bampb04_nmodSize;
extern const int bampb05_nmodSize;
extern const int bampb06_nmodSize;
extern const int bampb07_nmodSize;
extern const int bampb08_nmodSize;
extern const int bampb09_nmodSize;
extern const int IR_pngSize;
extern const int CAB_A_pngSize;
extern const int CAB_B_pngSize;
extern const int CAB_C_pngSize;
extern const int CAB_OFF_pngSize;
extern const int cab_button_off_pngSize;
extern const int cab_button_on_pngSize;
extern const int CAB1_wavSize;
extern const int CAB2_wavSize;
extern const int CAB3_wavSize;
extern const int Knob02_129_pngSize;
extern const int Knob01_129_pngSize;
extern const int Knob04_129_pngSize;
extern const int left_pngSize;
extern const int leftClicked_pngSize;
extern const int leftHover_pngSize;
extern const int logo_pngSize;
extern const int logo_clicked_pngSize;
extern const int logo_hover_pngSize;
extern const int open_pngSize;
extern const int openClicked_pngSize;
extern const int openHover_pngSize;
extern const int panel_button_off_pngSize;
extern const int panel_button_on_pngSize;
extern const int pedal1_nmodSize;
extern const int pedal2_nmodSize;
extern const int pedal3_nmodSize;
extern const int pedal4_nmodSize;
extern const int remove_pngSize;
extern const int removeClicked_pngSize;
extern const int removeHover_pngSize;
extern const int right_pngSize;
extern const int rightClicked_pngSize;
extern const int rightHover_pngSize;
extern const int save_pngSize;
extern const int saveClicked_pngSize;
extern const int saveHover_pngSize;
extern const int settings_pngSize;
extern const int settingsClicked_pngSize;
extern const int settingsHover_pngSize;
extern const int KAVAMP_GUI_jsonSize;
extern const int Switch_off_pngSize;
extern const int Switch_off_led_pngSize;
extern const int Switch_on_pngSize;
extern const int Switch_on_led_pngSize;
extern const int page_text_pedal_pngSize;
extern const int page_text_amp_pngSize;
extern const int page_text_fx_pngSize;
extern const int page_text_tuner_pngSize;

const int namedResourceListSize = 85;

// Resource names and their file names, in table order.
extern const char* namedResourceList[];
extern const char* originalFilenames[];

// Sets size to 0, then for an exactly matching name sets the declared size and returns the
// data (null while the archive lacks the entry). Null for a null or unknown name.
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);

// The file name of a resource; null for a null or unknown name.
const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);
} // namespace BinaryData
