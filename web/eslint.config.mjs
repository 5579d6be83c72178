// The faults in the page's code that its types do not show: values never
// used, promises left floating or given where no promise is awaited, and
// awaits of what is no promise. Types are checked by tsc (tsconfig.json).

import js from '@eslint/js';
import tseslint from 'typescript-eslint';

/**
 * The checks for the modules that `files` matches, typed by the tsconfig
 * files `projects` of the folder `root`. The base map tool's code is held to
 * the same (tools/basemap/eslint.config.mjs).
 * @param {string[]} files
 * @param {string[]} projects
 * @param {string} root
 */
export function checkedModules(files, projects, root) {
    return tseslint.config({
        files,
        extends: [js.configs.recommended],
        languageOptions: {
            parser: tseslint.parser,
            parserOptions: { project: projects, tsconfigRootDir: root },
        },
        plugins: { '@typescript-eslint': tseslint.plugin },
        rules: {
            'no-undef': 'off', // tsc knows the globals of the page and of the worker
            // The names and the JSON the page writes find control characters on purpose.
            'no-control-regex': 'off',
            'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none', ignoreRestSiblings: true }],
            'no-unused-expressions': 'error',
            '@typescript-eslint/no-floating-promises': 'error',
            '@typescript-eslint/no-misused-promises': 'error',
            '@typescript-eslint/await-thenable': 'error',
            '@typescript-eslint/return-await': ['error', 'in-try-catch'],
        },
    });
}

export default checkedModules(['src/**/*.mjs'], ['./tsconfig.json', './tsconfig.worker.json'], import.meta.dirname);
