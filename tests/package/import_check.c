/* Links against an import library of the Windows distribution and calls
   every export once, without an engine: MovaMainInit answers false then, and
   nothing else may fail or crash. Exits 0 when every answer is the expected
   one. */
#include <stdio.h>
#include <string.h>

#include <mova/mova_render.h>

static int failures = 0;

static void Expect(int holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "import_check: %s\n", what);
        ++failures;
    }
}

int main(void) {
    Expect(strcmp(MovaGerVersion(), "MovaRenderDll 1.02") == 0, "MovaGerVersion's text");
    Expect(!MovaMainInit(NULL, NULL), "MovaMainInit bound an engine that is not there");
    MovaPlayFile("data\\ui\\none.xml");
    Expect(!MovaMainLoop(), "MovaMainLoop plays without an engine");
    MovaMainRender();
    Expect(MovaIsPlayFinished(), "MovaIsPlayFinished without a composition");
    MovaSetPause(true, 1.0f);
    MovaSetPause(false, 0.0f);
    MovaSetCallBack(NULL);
    MovaRestart();
    MovaReload();
    MovaOnResetDevice();
    MovaUnLoad();
    MovaDestory();
    if (failures == 0) printf("import_check: %s, 13 exports called\n", MovaGerVersion());
    return failures == 0 ? 0 : 1;
}
