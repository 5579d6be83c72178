// The tool's code held to the page's checks (web/eslint.config.mjs), typed by
// its own tsconfig.json.

import { checkedModules } from '../../web/eslint.config.mjs';

export default checkedModules(['*.mjs'], ['./tsconfig.json'], import.meta.dirname);
